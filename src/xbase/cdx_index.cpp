// The structural compound index file (.cdx): tag directory, tags and locking.
#include "xbase/cdx_index.h"

#include "xbase/error.h"

namespace xbase {

std::unique_ptr<CdxIndex> CdxIndex::open(const std::string& path, bool, const FormatResolver&) {
  throw Error(kStructuralCdxNotFound, "Structural .CDX file is not yet readable: " + path);
}

std::unique_ptr<CdxIndex> CdxIndex::create(const std::string& path) {
  throw Error(kStructuralCdxNotFound, "Structural .CDX file cannot yet be created: " + path);
}

}  // namespace xbase
