// The store opener on arbitrary bytes: the input is the file, optionally followed by a line
// "----" and the bytes of a write-ahead log beside it. Opening must refuse, move aside or open;
// an opened store must read and write.
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = dh::fuzz::scratchDir("store");
    dh::Log::setEcho(false);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(entry.path(), ec);
    const auto parts = dh::fuzz::splitParts({reinterpret_cast<const char*>(data), size}, 2);
    const auto file = dir / "prefs.db";
    dh::fuzz::writeFile(file, parts[0]);
    if (parts.size() > 1) dh::fuzz::writeFile(dir / "prefs.db-wal", parts[1]);
    std::string error;
    if (auto store = dh::PrefsStore::open(file, &error)) {
        for (const auto& entry : store->entries()) store->hasKey(entry.key);
        store->addInt("TCoins", 1000);
        store->setString("Name", "fuzz");
    }
    dh::Log::clear();
    return 0;
}
