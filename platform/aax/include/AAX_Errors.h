#pragma once
// Result codes of the AAX interfaces.

enum AAX_EError
{
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_INVALID_ARGUMENT = -20003,
    AAX_ERROR_NULL_OBJECT = -20004,
    AAX_ERROR_UNIMPLEMENTED = -20009,
    AAX_ERROR_INVALID_FIELD_INDEX = -20015,
    AAX_ERROR_INCORRECT_SIZE = -20016,
    // A C++ exception stopped at an entry point.
    AAX_ERROR_EXCEPTION = -20099
};
