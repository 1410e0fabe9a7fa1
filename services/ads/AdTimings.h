#pragma once
// The remote timings the ad components read, with the values that hold without a game controller.

namespace Velto {

// Seconds to wait for an on-demand interstitial or rewarded load (remote TimeLoadInter; 6).
float TimeLoadInterSeconds();

}  // namespace Velto
