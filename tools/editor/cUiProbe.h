// cUiProbe: where each widget was drawn in the last frame, and the frame's pixels, for the script driver.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The window records every widget it draws under a key (its label, a tree path as "tree:PATH", a
// combo's item as "LABEL:ITEM") with its rectangle in window pixels, top-left origin, and any text it
// shows. The script driver clicks at the rectangles and probes the pixels the frame drew.
class cUiProbe
{
public:
    struct Widget
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        std::string text;
        float CentreX() const { return (left + right) * 0.5f; }
        float CentreY() const { return (top + bottom) * 0.5f; }
    };

    // Starts a frame's record; the previous frame's stays readable until EndFrame.
    void BeginFrame();
    void Record(const std::string& key, float left, float top, float right, float bottom,
                const std::string& text = std::string());
    void EndFrame();
    // The widget of the last whole frame, or null.
    const Widget* Find(const std::string& key) const;
    const std::map<std::string, Widget>& Widgets() const { return shown; }
    // Asks the window to scroll the widget into view when it draws it out of view.
    void RequestReveal(const std::string& key) { reveal = key; }
    bool IsRevealWanted(const std::string& key) const { return !reveal.empty() && key == reveal; }

    // Reads the frame just drawn (before it is shown) from the current GL context.
    void CaptureFrame(int width, int height);
    // The captured pixel at window coordinates (top-left origin); false outside the frame.
    bool Pixel(int x, int y, uint8_t rgb[3]) const;
    // The captured frame as a PNG file.
    bool SavePng(const std::string& path) const;

private:
    std::map<std::string, Widget> recording;
    std::map<std::string, Widget> shown;
    std::string reveal;
    int frameWidth = 0;
    int frameHeight = 0;
    // RGBA rows, bottom row first as GL reads them.
    std::vector<uint8_t> pixels;
};
