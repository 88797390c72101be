#include "ui/Bitmap.h"

#include <cstdlib>

namespace orovorirur {

void Bitmap::SetSize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), BrushColour);
}

void Bitmap::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void Bitmap::LineTo(int x, int y) {
  // Bresenham from the pen to (x, y), the end point excluded.
  int px = pen_x_;
  int py = pen_y_;
  const int dx = std::abs(x - px);
  const int dy = -std::abs(y - py);
  const int sx = px < x ? 1 : -1;
  const int sy = py < y ? 1 : -1;
  int error = dx + dy;
  while (px != x || py != y) {
    Plot(px, py);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
  MoveTo(x, y);
}

void Bitmap::Fill() {
  std::fill(pixels_.begin(), pixels_.end(), BrushColour);
}

long long Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Bitmap::Plot(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = PenColour;
}

}  // namespace orovorirur
