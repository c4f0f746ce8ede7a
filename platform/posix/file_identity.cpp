#include "platform/file_identity.h"

#include <sys/stat.h>

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/status_identity.h"

file_identity identity_of_status(const struct stat& info) {
  file_identity identity;
  identity.known = true;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.inode = static_cast<unsigned long long>(info.st_ino);
  identity.size = static_cast<long long>(info.st_size);
  identity.modified_ns = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                         static_cast<long long>(info.st_mtim.tv_nsec);
  return identity;
}

file_identity identity_of_path(const char* path) {
  struct stat info {};
  if (path == nullptr || posix_calls.stat(path, &info) != 0) return {};
  return identity_of_status(info);
}

file_identity identity_of_stream(std::FILE* stream) {
  return stream == nullptr ? file_identity{} : identity_of_handle(handle_of(fileno(stream)));
}

file_identity identity_of_handle(native_file handle) {
  struct stat info {};
  if (posix_calls.fstat(descriptor_of(handle), &info) != 0) return {};
  return identity_of_status(info);
}
