// The game's pictures as PNG files (libpng), for the golden images in
// tests/golden/ that the renderer's and the window's tests compare with.
#pragma once

#include <png.h>

#include <filesystem>
#include <string>

#include "common/render.h"

namespace korven::testing {

inline std::filesystem::path goldenImage(const std::string& name) {
  return std::filesystem::path(KORVEN_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

inline bool writePng(const std::filesystem::path& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = pictureWidth;
  image.height = pictureHeight;
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

inline bool readPng(const std::filesystem::path& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGBA;
  if (image.width != pictureWidth || image.height != pictureHeight) {
    png_image_free(&image);
    return false;
  }
  return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

}  // namespace korven::testing
