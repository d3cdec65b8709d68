#include <hostview/HostView.h>
namespace hostview {
HostViewClient::~HostViewClient() = default;
}
