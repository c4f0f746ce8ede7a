// unzstd: standard input, zstd-compressed, to standard output. A setup
// package carries this program, linked statically, for the machines that
// have no zstd of their own: its header unpacks the payload through it.
#include <cstdio>
#include <vector>

#include <zstd.h>

int main() {
  ZSTD_DStream* stream = ZSTD_createDStream();
  if (stream == nullptr) {
    std::fputs("unzstd: out of memory\n", stderr);
    return 1;
  }
  std::vector<char> in(ZSTD_DStreamInSize());
  std::vector<char> out(ZSTD_DStreamOutSize());
  std::size_t pending = 0;  // 0 between frames: the input may end there
  bool any = false;
  std::size_t got;
  while ((got = std::fread(in.data(), 1, in.size(), stdin)) > 0) {
    any = true;
    ZSTD_inBuffer input{in.data(), got, 0};
    while (input.pos < input.size) {
      ZSTD_outBuffer output{out.data(), out.size(), 0};
      pending = ZSTD_decompressStream(stream, &output, &input);
      if (ZSTD_isError(pending)) {
        std::fprintf(stderr, "unzstd: %s\n", ZSTD_getErrorName(pending));
        return 1;
      }
      if (std::fwrite(out.data(), 1, output.pos, stdout) != output.pos) {
        std::perror("unzstd: standard output");
        return 1;
      }
    }
  }
  ZSTD_freeDStream(stream);
  if (std::ferror(stdin)) {
    std::perror("unzstd: standard input");
    return 1;
  }
  if (!any || pending != 0) {
    std::fputs("unzstd: the input ends inside a frame\n", stderr);
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::perror("unzstd: standard output");
    return 1;
  }
  return 0;
}
