// make_screen_image <source.txt> <out.bin>
//
// Makes a screen picture (the memory-image file that the program shows with
// its blinds effect) from a readable source: a palette of colour keys, a text
// drawing of 25 lines of 80 characters in UTF-8, and a colour map of 25 lines
// of 80 keys. For example:
//
//   # comment
//   palette
//   B 1F      white on blue
//   M 70      black on light grey
//   text
//   ┌──────┐
//   ...       (25 lines in all)
//   colours
//   MMMMMMMMBBBB...   (25 lines of exactly 80 keys)
//
// The full rules are at the top of src/ui/screen_picture_source.cpp.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/screen_picture_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_screen_image <source.txt> <out.bin>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  try {
    const std::string bytes = EncodeScreenImage(ParsePictureSource(source.str()));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << argv[2] << ": cannot write\n";
      return 1;
    }
  } catch (const PictureSourceError& error) {
    std::cerr << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
