#pragma once
// An off-screen bitmap with a pen and a brush, as the scope draws its trace: toolkit-neutral, so
// the drawing is the core's and the front end only shows the pixels.

#include <cstdint>
#include <vector>

namespace orovorirur {

// 0xRRGGBB.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kGreen = 0x008000;

class Bitmap {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizes; the pixels become the brush colour.
  void SetSize(int width, int height);

  Colour PenColour = kBlack;
  int PenWidth = 1;
  Colour BrushColour = kGreen;

  int PenX() const { return pen_x_; }
  int PenY() const { return pen_y_; }
  void MoveTo(int x, int y);
  // A line from the pen to (x, y), without its last point, as desktop canvases draw it; the pen
  // moves there. Points off the bitmap are not drawn.
  void LineTo(int x, int y);
  // The whole bitmap in the brush colour.
  void Fill();

  // A pixel, or -1 off the bitmap.
  long long Pixel(int x, int y) const;
  const std::vector<Colour>& Pixels() const { return pixels_; }

 private:
  void Plot(int x, int y);

  int width_ = 0;
  int height_ = 0;
  int pen_x_ = 0;
  int pen_y_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace orovorirur
