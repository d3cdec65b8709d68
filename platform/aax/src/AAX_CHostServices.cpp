/*
 * Keeps one process-wide host-services pointer and forwards assert failures to it. Before Set, or
 * after the pointer is cleared, failures are dropped and success is returned.
 */
#include "AAX_CHostServices.h"

#include <atomic>

#include "AAX_IHostServices.h"

namespace
{
// Set once at start-up, read from any thread.
std::atomic<AAX_IHostServices*> sHostServices{nullptr};
} // namespace

void AAX_CHostServices::Set(AAX_IHostServices* inHostServices)
{
    // The release store pairs with the acquire load below, so a thread that sees the pointer also
    // sees the writes made before Set.
    sHostServices.store(inHostServices, std::memory_order_release);
}

AAX_Result AAX_CHostServices::HandleAssertFailure(const char* inFile, int32_t inLine,
                                                  const char* inNote, int32_t inFlags)
{
    AAX_IHostServices* host = sHostServices.load(std::memory_order_acquire);
    if (host == nullptr)
        return AAX_SUCCESS;
    return host->HandleAssertFailure(inFile, inLine, inNote, inFlags);
}
