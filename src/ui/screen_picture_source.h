#pragma once
#include <stdexcept>
#include <string_view>

#include "ui/screen_image.h"

// The readable source of a screen picture: a palette, a text drawing and a
// colour map. The format is described in screen_picture_source.cpp.
struct PictureSourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws PictureSourceError naming the line at fault.
ScreenImage ParsePictureSource(std::string_view source);
