#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace hv52
{
// The 10 x 12 modulation matrix: one cell per pin parameter "mx<source>_<destination>",
// an integer amount from -3 to 3. Left presses step the amount up, right presses down,
// a double click clears it. Amounts are read from the parameters at every paint.
class MatrixComponent : public juce::Component
{
public:
    static constexpr int numRows = 10;
    static constexpr int numColumns = 12;
    static constexpr float captionWidth = 92.0f;
    static constexpr float captionHeight = 36.0f;

    explicit MatrixComponent (juce::AudioProcessorValueTreeState& tree);
    ~MatrixComponent() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Hit test: true and the cell's row and column when the point lies in a cell.
    bool cellAt (juce::Point<float> position, int& row, int& col) const;

    int getPin (int row, int col) const;
    void setPin (int row, int col, int amount);

private:
    float cellWidth() const noexcept;
    float cellHeight() const noexcept;
    void sendAmount (juce::RangedAudioParameter& pin, int amount);

    juce::AudioProcessorValueTreeState& apvts;
    juce::RangedAudioParameter* pins[numRows][numColumns] {};
    int hoverRow = -1;
    int hoverCol = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixComponent)
};
} // namespace hv52
