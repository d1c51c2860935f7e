// Pictures for the demo database: a drawing of each of a few containers, in
// its colour and shape, with its description, written as image files into the
// folder `photos` of the demo database so that the photo panel has something
// to show.
#pragma once

#include <string>
#include <vector>

namespace host {

struct DemoPicture {
  int potcd;
  std::string fileName;  // without extension, upper case as the suite stores it
  std::string fileType;  // extension without the dot ("jpg", or "png" without a JPEG writer)
};

// Draws the pictures into `folder` (made when missing) and returns what was
// written; a picture that could not be written is left out.
std::vector<DemoPicture> writeDemoPictures(const std::string& folder);

}  // namespace host
