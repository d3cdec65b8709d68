/*
 * Owns the effect's parameters in registration order, addressed by position, and keeps each
 * parameter pointed at the current automation delegate.
 */
#include "AAX_CParameterManager.h"

#include "AAX_MIDIUtilities.h"

void AAX_CParameterManager::Initialize(AAX_IAutomationDelegate* automationDelegate)
{
    mAutomationDelegate = automationDelegate;
    for (auto& parameter : mParameters)
        parameter->SetAutomationDelegate(automationDelegate);
}

bool AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
    // Ownership is taken at once, so a null pointer or a duplicate identifier is rejected and the
    // object is deleted here. The caller's pointer is invalid whenever false is returned.
    std::unique_ptr<AAX_IParameter> owned(parameter);
    if (!owned || GetParameterByID(owned->Identifier()) != nullptr)
        return false;
    owned->SetAutomationDelegate(mAutomationDelegate);
    mParameters.push_back(std::move(owned));
    return true;
}

void AAX_CParameterManager::RemoveAllParameters()
{
    mParameters.clear();
}

AAX_IParameter*
AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const TVX_NONBLOCKING
{
    const int32_t index = GetParameterIndex(identifier);
    // The identifier lookup is a linear scan whose cost grows with the parameter count. The first
    // match wins, and AddParameter keeps identifiers unique.
    return index < 0 ? nullptr : mParameters[(size_t)index].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
    if (index < 0 || index >= NumParameters())
        return nullptr;
    return mParameters[(size_t)index].get();
}

int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID identifier) const TVX_NONBLOCKING
{
    if (identifier == nullptr)
        return -1;
    for (size_t i = 0; i < mParameters.size(); ++i)
        if (AAX::IsParameterIDEqual(mParameters[i]->Identifier(), identifier))
            return (int32_t)i;
    return -1;
}
