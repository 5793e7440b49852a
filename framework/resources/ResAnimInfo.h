#pragma once

#include <vector>

namespace Vask
{

// The animation settings of a celled image as resource records carry them: type (0 none,
// 1 once, 2 ping-pong, 3 loop), updates per cel, cel count, per-cel delays, the cel shown at
// each step and the updates of one pass. The renderer's animation description takes these
// fields one for one.
struct ResAnimInfo
{
    int mAnimType = 0;
    int mFrameDelay = 1;
    int mNumCels = 1;
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap;
    int mTotalAnimTime = 0;

    // Completes the description for numCels cels with the given first- and last-cel delays
    // (0 or less: none): builds the ping-pong frame map, sizes the per-cel delays and sums the
    // pass length.
    void Compute(int numCels, int beginDelay, int endDelay);

    bool operator==(const ResAnimInfo&) const = default;
};

} // namespace Vask
