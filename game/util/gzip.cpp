/*
 * Builds and reads gzip data in memory, with thin layers on top for Base64 text and whole files.
 * Compress writes the header and trailer itself around a raw deflate body from a stream reused per
 * thread, while Decompress sets up a new stream each time and leaves the header and checksum tests
 * to zlib. The file functions load the whole source and convert it before opening the destination,
 * so a failed conversion leaves an existing destination untouched.
 */
#include "game/util/gzip.h"

#include "game/util/base64.h"
#include "game/util/guard.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>
#include <limits>

namespace FenraStudio::FenraLibs::Utilities::GZip {
namespace {

// ID1 ID2 CM FLG MTIME(4) XFL OS: deflate, no optional fields, time stamp 0, XFL 0 (level 6), Unix.
constexpr std::array<std::uint8_t, 10> kHeader = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};
constexpr int kLevel = 6;
// The minus sign tells zlib to write no wrapper of its own; 15 is the window size as a power of
// two, 32 KiB.
constexpr int kRawWindowBits = -15;  // raw deflate: the header and trailer are ours
constexpr int kMemLevel = 8;
// Adding 16 to the window bits makes zlib accept the gzip wrapper and no other.
constexpr int kGzipWindowBits = 15 + 16;  // inflate: gzip only, zlib checks header and trailer

// Low byte first, as the gzip trailer requires: 0x01020304 is appended as 04 03 02 01.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// zlib counts in 32-bit units; everything here is far smaller.
constexpr std::size_t kMaxInput = std::numeric_limits<uInt>::max() / 2;

}  // namespace

namespace {

// One deflate stream per thread, reset between uses. A fresh stream allocates about 256 KiB, which
// the allocator hands back to the system after each use, so every call would fault its pages in
// again; a reset stream starts from exactly the state a fresh one has, so the output is the same.
class Deflater {
 public:
  // The outcome is kept in ready_, so the destructor ends only a stream that was set up. If setup
  // fails, Acquire gives null for the rest of the thread's life.
  Deflater() { ready_ = deflateInit2(&stream_, kLevel, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  // zlib's internal state points back at its z_stream, so the object has to stay at one address.
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The stream, reset; null when zlib could not set it up.
  z_stream* Acquire() {
    // The reset also sets total_out back to zero, which Compress relies on to learn the length of
    // the body.
    if (!ready_ || deflateReset(&stream_) != Z_OK) return nullptr;
    return &stream_;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes) {
  // The limit is half of what uInt holds, so both the input size and the slightly larger deflate
  // bound fit zlib's counters.
  if (bytes.size() > kMaxInput) return Fenra::Guard::Fail("Compress", "input too large", std::nullopt);
  thread_local Deflater deflater;
  z_stream* stream = deflater.Acquire();
  if (stream == nullptr) return Fenra::Guard::Fail("Compress", "deflate could not start", std::nullopt);
  // Room for the worst case lets a single deflate call with Z_FINISH complete the stream, so no
  // output loop is needed.
  const uLong bound = deflateBound(stream, static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(kHeader.begin(), kHeader.end());
  out.resize(kHeader.size() + bound);
  stream->next_in = const_cast<Bytef*>(bytes.data());
  stream->avail_in = static_cast<uInt>(bytes.size());
  // The body starts right after the 10 header bytes already in place.
  stream->next_out = out.data() + kHeader.size();
  stream->avail_out = static_cast<uInt>(bound);
  const int result = deflate(stream, Z_FINISH);
  const uLong produced = stream->total_out;
  // The stream outlives this call, so it must not keep pointers into the caller's bytes or the
  // local buffer.
  stream->next_in = nullptr;
  stream->next_out = nullptr;
  if (result != Z_STREAM_END) return Fenra::Guard::Fail("Compress", "deflate failed", std::nullopt);
  out.resize(kHeader.size() + produced);
  // The checksum covers the uncompressed bytes; the inner call supplies zlib's starting value.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
  AppendLittleEndian(out, static_cast<std::uint32_t>(crc));
  // The format stores the uncompressed size modulo 2^32; the limit above means nothing is cut off
  // here.
  AppendLittleEndian(out, static_cast<std::uint32_t>(bytes.size() & 0xFFFFFFFFu));
  return out;
}

std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxInput) return Fenra::Guard::Fail("Decompress", "input too large", std::nullopt);
  if (bytes.empty()) return Fenra::Guard::Fail("Decompress", "the data is not gzip (empty)", std::nullopt);
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
    return Fenra::Guard::Fail("Decompress", "inflate could not start", std::nullopt);
  }
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 16384> chunk{};
  std::string error;
  while (true) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    // Only the filled part of the chunk is taken: with 384 bytes still available, 16000 are
    // appended. This happens before the result is examined, so the final piece is not lost.
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    if (result == Z_STREAM_END) {
      // Input left after a finished member must be another member. The reset keeps the read
      // position, so its content is appended to the same output; trailing bytes that are not gzip
      // end in an error.
      if (stream.avail_in == 0) break;
      // Another member follows.
      if (inflateReset(&stream) != Z_OK) {
        error = "inflate could not restart";
        break;
      }
      continue;
    }
    if (result == Z_OK) continue;
    // Z_BUF_ERROR means no progress was possible. With no input left, the data stopped before the
    // member did; a truncated input therefore ends the loop instead of spinning on Z_OK.
    if (result == Z_BUF_ERROR && stream.avail_in == 0) {
      error = "the gzip data is cut short";
    } else {
      error = stream.msg != nullptr ? std::string("the data is not valid gzip: ") + stream.msg : "the data is not valid gzip";
    }
    break;
  }
  // Every way out of the loop comes through here, so the stream is released on errors too. Any
  // zlib message was copied into error beforehand.
  inflateEnd(&stream);
  if (!error.empty()) return Fenra::Guard::Fail("Decompress", error, std::nullopt);
  return out;
}

std::optional<std::string> CompressData(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto compressed = Compress(BytesOf(text));
  if (!compressed) return std::nullopt;
  return Base64::Encode(*compressed);
}

std::optional<std::string> DecompressData(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto bytes = Base64::Decode(text);
  if (!bytes) return Fenra::Guard::Fail("DecompressData", "the text is not valid Base64", std::nullopt);
  const auto plain = Decompress(*bytes);
  // Decompress has already logged the reason.
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

bool SaveCompressedObject(std::span<const std::uint8_t> bytes, const std::filesystem::path& destination) {
  std::ofstream file(destination, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) return Fenra::Guard::Fail("SaveCompressedObject", "cannot write " + destination.string(), false);
  return true;
}

std::optional<std::vector<std::uint8_t>> LoadCompressedObject(const std::filesystem::path& source) {
  std::ifstream file(source, std::ios::binary);
  if (!file) return Fenra::Guard::Fail("LoadCompressedObject", "cannot read " + source.string(), std::nullopt);
  // The stream-buffer iterator delivers raw bytes without skipping white space, and the extra
  // parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Fenra::Guard::Fail("LoadCompressedObject", "cannot read " + source.string(), std::nullopt);
  return bytes;
}

bool CompressFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
  const auto bytes = LoadCompressedObject(source);
  if (!bytes) return false;
  const auto compressed = Compress(*bytes);
  return compressed && SaveCompressedObject(*compressed, destination);
}

bool DecompressFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
  const auto bytes = LoadCompressedObject(source);
  if (!bytes) return false;
  const auto plain = Decompress(*bytes);
  return plain && SaveCompressedObject(*plain, destination);
}

}  // namespace FenraStudio::FenraLibs::Utilities::GZip
