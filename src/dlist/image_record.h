// Recording a command together with a client image.
#pragma once

#include "dlist/record.h"
#include "soft/pixel/image.h"

namespace qm {

struct ClientImage {
  GLsizei width, height;
  GLenum format, type;
  const void* pixels;
};

// Unpacks the image under the unpack modes of this moment, so that the command gets it tightly packed. A null image
// gives zeros.
template <class Command>
void ListRecordWithImage(const ClientImage& image, const Command& command) {
  const std::optional<size_t> bytes = PixImageSize(image.width, image.height, image.format, image.type);
  const auto unpack = [&](void* packed) {
    if (image.pixels) {
      PixUnpackImage2D(CurrentContext(), image.width, image.height, image.format, image.type, image.pixels, packed);
    } else {
      std::memset(packed, 0, *bytes);
    }
  };
  ListRecordWithData(bytes, unpack, command);
}

// Whether an image can be captured. If not, the error has been dealt with: a packed type that does not suit the format
// is refused at once, and anything else by an error record.
inline bool ListAcceptImage(const ClientImage& image, bool formatAllowed) {
  const GLenum error = image.width < 0 || image.height < 0 ? GL_INVALID_VALUE
                       : formatAllowed                     ? PixCheckType(image.format, image.type)
                                                           : GL_INVALID_ENUM;
  if (error == GL_NO_ERROR) return true;
  error == GL_INVALID_OPERATION ? StateSetError(error) : ListRecordError(error);
  return false;
}

}  // namespace qm
