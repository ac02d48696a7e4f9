#pragma once
// The scroll-settings guess's search for the number of line steps per grid step: the target
// is scrolled one line step further each time, and the overlap of each grab with the
// reference grab is measured; the step count whose overlap comes nearest 100 pixels (from 24
// pixels up) wins. The search ends when an overlap falls between 80 and 100, when the
// overlap stops shrinking, or after more than five failed measurements in a row (none found,
// 0, the whole block, or the same as the last one). Pure logic, no desktop.

class TRowMultiplierSearch {
public:
    static constexpr int kFirstMeasuredStep = 2;
    static constexpr int kMaxSteps = 500;

    // blockLength: the grabs' height (width when horizontal).
    explicit TRowMultiplierSearch(int blockLength) : blockLength_(blockLength) {}
    // The overlap measured after steps line steps (-1: none found); false when the search
    // ends here.
    bool Take(int steps, int overlap);
    // The step count found so far, -1 for none.
    int Result() const { return result_; }

private:
    int blockLength_;
    int best_ = -1;
    int result_ = -1;
    int previous_ = -1;
    int failures_ = 0;
};
