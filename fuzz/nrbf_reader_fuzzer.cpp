// libFuzzer target: the MS-NRBF reader and the save-record decoders on arbitrary bytes.
//
// Beyond "no crash, no leak, no hang", it checks what must hold for any input: every graph the
// reader accepts can be written, and reading and writing that again gives the same bytes; every
// record the decoders accept encodes and decodes to the same bytes; errors point into the input.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/SaveCodec.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <class Record, class Encode, class Decode>
void CheckRecord(std::span<const std::uint8_t> bytes, Encode encode, Decode decode) {
    const nrbf::Result<Record> record = decode(bytes);
    if (!record) return;
    const auto encoded = encode(record.Get());
    Check(encoded.Ok());
    const nrbf::Result<Record> again = decode(encoded.Get());
    Check(again.Ok());
    const auto reencoded = encode(again.Get());
    Check(reencoded.Ok() && reencoded.Get() == encoded.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto graph = nrbf::Reader::Read(bytes);
    if (graph.Ok()) {
        const auto written = nrbf::Writer::Write(graph.Get());
        Check(written.Ok());
        const auto reread = nrbf::Reader::Read(written.Get());
        Check(reread.Ok());
        const auto rewritten = nrbf::Writer::Write(reread.Get());
        Check(rewritten.Ok() && rewritten.Get() == written.Get());
    } else {
        Check(graph.GetError().offset <= size);
    }
    CheckRecord<GameData>(bytes, SaveCodec::EncodeGameData, SaveCodec::DecodeGameData);
    CheckRecord<GameOptions>(bytes, SaveCodec::EncodeGameOptions, SaveCodec::DecodeGameOptions);
    return 0;
}
