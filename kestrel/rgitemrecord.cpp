/*
 * Moves the item record between stream and memory field by field, the entries in table order. The
 * read helpers return the value itself, so a failure shows only in error_code, which is zeroed
 * beforehand; the write helpers return success directly.
 */
#include "kestrel/rgitemrecord.h"

#include "kestrel/rgerrors.h"
#include "lib/fileutil.h"
#include "lib/generr.h"

bool CRGItem::read(std::FILE* stream) {
  error_code = 0;
  total = static_cast<std::int32_t>(read_long(stream));
  max = static_cast<std::int32_t>(read_long(stream));
  count = static_cast<std::int32_t>(read_long(stream));
  unknown = static_cast<std::int32_t>(read_long(stream));
  extra_long = static_cast<std::int32_t>(read_long(stream));
  extra_short = read_short(stream);
  return error_code == 0;
}

bool CRGItem::write(std::FILE* stream) const {
  return write_long(stream, total) && write_long(stream, max) &&
         write_long(stream, count) && write_long(stream, unknown) &&
         write_long(stream, extra_long) && write_short(stream, extra_short);
}

bool CRGItemRecord::read(std::FILE* stream, long long /*left*/) {
  error_code = 0;
  length = static_cast<std::uint32_t>(read_motlong(stream));
  if (error_code != 0) return false;
  // The code below takes 1896 bytes whatever the length says, so with another length the next tag
  // would be read from the wrong place.
  if (length != ITEM_RECORD_LENGTH) {
    error_code = ERR_BAD_ITEM_LENGTH;
    return false;
  }
  header = read_short(stream);
  if (error_code != 0) return false;
  for (CRGItem& item : items) {
    if (!item.read(stream)) return false;
  }
  // An item's read returns true only with error_code 0, so the check below concerns the trailer
  // alone.
  trailer = read_short(stream);
  return error_code == 0;
}

bool CRGItemRecord::write(std::FILE* stream) {
  if (!CRGRecord::write(stream) || !write_short(stream, header)) return false;
  for (const CRGItem& item : items) {
    if (!item.write(stream)) return false;
  }
  return write_short(stream, trailer);
}
