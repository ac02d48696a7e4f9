#include "scrolling/RowMultiplierSearch.h"

#include <cstdlib>

namespace {

constexpr int kMinOverlap = 24;
constexpr int kTargetOverlap = 100;
constexpr int kCloseEnoughAbove = 80;  // exclusive, and below the target
constexpr int kMaxFailures = 5;

}  // namespace

bool TRowMultiplierSearch::Take(int steps, int overlap) {
    if (previous_ != -1 && best_ != -1 && overlap >= previous_) return false;
    if (overlap == -1 || overlap == 0 || overlap == blockLength_ || overlap == previous_) {
        return ++failures_ <= kMaxFailures;
    }
    failures_ = 0;
    previous_ = overlap;
    if (overlap < kMinOverlap) return true;
    if (best_ != -1 && std::abs(overlap - kTargetOverlap) >= std::abs(best_ - kTargetOverlap)) return false;
    best_ = overlap;
    result_ = steps;
    return !(overlap > kCloseEnoughAbove && overlap < kTargetOverlap);
}
