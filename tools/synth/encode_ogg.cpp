#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

#include "encode.h"
#include "rng.h"

namespace synth {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libvorbis state, cleared in reverse order of creation.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ready = false;

    ~VorbisEncoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool writePages(ogg_stream_state& stream, FILE* f, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, size_t(page.header_len), f) != size_t(page.header_len)) return false;
        if (std::fwrite(page.body, 1, size_t(page.body_len), f) != size_t(page.body_len)) return false;
    }
    return true;
}

bool drainBlocks(VorbisEncoder& e, FILE* f) {
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            if (!writePages(e.stream, f, false)) return false;
        }
    }
    return true;
}

}  // namespace

std::string writeOgg(const StereoBus& audio, const std::string& path, float quality) {
    VorbisEncoder e;
    vorbis_info_init(&e.info);
    vorbis_comment_init(&e.comment);
    if (vorbis_encode_init_vbr(&e.info, 2, 44100, quality) != 0) return "the Vorbis encoder refused its settings";
    vorbis_comment_add_tag(&e.comment, "TITLE", "Vortelle");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // A fixed serial number: the same song gives the same file.
    ogg_stream_init(&e.stream, int(mixSeed(0x766F72u, 0x74656Cu) & 0x7FFFFFFF));
    e.ready = true;

    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return "cannot write " + path;
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentPacket);
    ogg_stream_packetin(&e.stream, &codePacket);
    if (!writePages(e.stream, f.get(), true)) return "cannot write " + path;

    const size_t chunk = 4096;
    for (size_t pos = 0; pos < audio.size(); pos += chunk) {
        const size_t n = std::min(chunk, audio.size() - pos);
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (size_t i = 0; i < n; ++i) {
            buffer[0][i] = audio.left[pos + i];
            buffer[1][i] = audio.right[pos + i];
        }
        vorbis_analysis_wrote(&e.dsp, int(n));
        if (!drainBlocks(e, f.get())) return "cannot write " + path;
    }
    vorbis_analysis_wrote(&e.dsp, 0);
    if (!drainBlocks(e, f.get()) || !writePages(e.stream, f.get(), true)) return "cannot write " + path;
    return {};
}

}  // namespace synth
