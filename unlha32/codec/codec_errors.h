// The messages with which the decoders reject a member's data. One place for
// the wording, so every decoder says the same thing about the same fault.
#pragma once

#include <string_view>

namespace unlha32::codec_errors {

// Throws CorruptArchive with `message`.
[[noreturn]] void Corrupt(const char *message);

inline constexpr const char *kDataEndsEarly =
    "圧縮データが途中で終わっています (書庫が壊れているか、途中で切れています)";
inline constexpr const char *kBadCodeTable =
    "圧縮データのハフマン符号表が壊れています";
inline constexpr const char *kTableTooLarge =
    "圧縮データの符号表が大きさの上限を超えています";
inline constexpr const char *kTableOverrun =
    "圧縮データの符号表が定められた長さを超えています";
inline constexpr const char *kBadCode =
    "圧縮データに符号表にない符号があります";
inline constexpr const char *kDistanceBeforeStart =
    "圧縮データがデータの先頭より前を参照しています";

}  // namespace unlha32::codec_errors
