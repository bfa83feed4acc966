#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/TextureBuilder.h"

namespace cw {

// An RGBA PNG of the image. Screenshots are written a few at a time, so the encoder keeps to
// stored (uncompressed) deflate blocks: no compression library, and every byte is checkable.
std::vector<std::uint8_t> EncodePng(const Bitmap& image);
// Writes the PNG; on failure logs why and returns false.
bool WritePng(const std::string& path, const Bitmap& image);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace cw
