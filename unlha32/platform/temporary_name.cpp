/*
 * Builds a hidden name: ".unlha-" then eight letters or digits, drawn from a per-thread generator
 * seeded once from random_device.
 */
#include "unlha32/platform/temporary_name.h"

#include <random>

namespace unlha32 {

std::string MakeTemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = ".unlha-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace unlha32
