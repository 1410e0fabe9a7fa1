#pragma once
// Small things the ad components share: the remote load wait, the ad waiting screen, ad-unit ids.
#include <string>

namespace services {

// Seconds to wait for an on-demand interstitial or rewarded load (remote TimeLoadInter; 6).
float TimeLoadInterSeconds();
// Shows or hides the screen manager's ad waiting screen (nothing without a screen manager).
void ShowWaitingScreen(bool show);
// An ad-unit id as the service takes it: without surrounding white space.
std::string TrimmedId(const std::string& id);

}  // namespace services
