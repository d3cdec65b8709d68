#pragma once
#include <memory>
#include <vector>

#include "AAX_IParameter.h"
#include "nonblocking.h"

// Owns a data model's parameters in the order they were added.
class AAX_CParameterManager
{
public:
    AAX_CParameterManager() = default;
    AAX_CParameterManager(const AAX_CParameterManager&) = delete;
    AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;

    // Every parameter added later asks this delegate.
    void Initialize(AAX_IAutomationDelegate* automationDelegate);
    // Takes ownership. A null parameter or one whose identifier is already there is deleted
    // and false returned.
    bool AddParameter(AAX_IParameter* parameter);
    void RemoveAllParameters();
    // Null when not found. Allocates nothing, so it serves the render thread.
    AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const TVX_NONBLOCKING;
    AAX_IParameter* GetParameter(int32_t index) const;
    int32_t GetParameterIndex(AAX_CParamID identifier) const TVX_NONBLOCKING;
    int32_t NumParameters() const { return (int32_t)mParameters.size(); }

private:
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
};
