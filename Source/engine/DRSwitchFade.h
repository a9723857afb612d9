#pragma once

// A gain that closes and opens again around a change of the whole sound: it closes over a few
// milliseconds, stays closed until its owner has started afresh, and opens more slowly. Both
// fades are half cosines, so neither begins nor ends in a corner.
//
// Audio thread only.
class DRSwitchFade
{
public:
    void prepare (double sampleRate);

    // Starts closing from wherever the gain stands; nothing happens once it is closing or closed.
    void close();
    bool isClosed() const { return stage == Stage::closed; }
    // Starts opening; meant for a closed fade.
    void open();

    // Scales both channels of the next numSamples by the gain, which stays where it was: one
    // fade may act at several points of a signal path.
    void apply (float* left, float* right, int numSamples) const;
    // Moves the gain on by numSamples.
    void advance (int numSamples);

private:
    enum class Stage
    {
        open,
        closing,
        closed,
        opening
    };

    // Runs over the next numSamples from the given stage and position, handing each stretch of
    // constant or fading gain to scale (start, end, stage, position at start).
    template <typename Scale>
    static void walk (Stage& stage, int& position, int closeLength, int openLength, int numSamples, Scale&& scale);
    static float gainAt (Stage stage, int position, int length);

    Stage stage = Stage::open;
    int position = 0; // samples into the current fade
    int closeLength = 1, openLength = 1;
};
