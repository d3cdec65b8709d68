#include "bundle_lease.h"

#include <map>
#include <mutex>

namespace tvxhost
{
namespace
{

struct Leases
{
    std::mutex mutex;
    std::map<CFBundleRef, int> count; // bundles this host registered
};

Leases& leases()
{
    static Leases* l = new Leases; // never destroyed: drivers may close during static destruction
    return *l;
}

} // namespace

CFBundleRef leaseBundle(const std::string& folder, std::string& error)
{
    Leases& l = leases();
    std::lock_guard<std::mutex> lock(l.mutex);
    int status = 0;
    CFBundleRef bundle = TvxCFBundleRegister(folder.c_str(), &status);
    if (!bundle)
    {
        error = "cannot open bundle " + folder + ": " + TvxCFBundleStatusText(status);
        return nullptr;
    }
    // A folder someone else registered stays theirs; leases count only our own registrations.
    auto it = l.count.find(bundle);
    if (status == kTvxCFBundleRegistered)
        l.count[bundle] = 1;
    else if (it != l.count.end())
        ++it->second;
    return bundle;
}

void returnBundle(CFBundleRef bundle)
{
    Leases& l = leases();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto it = l.count.find(bundle);
    if (it == l.count.end() || --it->second > 0)
        return;
    l.count.erase(it);
    TvxCFBundleUnregister(bundle);
}

} // namespace tvxhost
