/*
 * Encodes a stereo bus as Ogg Vorbis into a byte vector and writes it to disk. encodeOgg sets up a
 * VorbisEncoder and flushes the three header packets onto their own pages. It then feeds the audio
 * in chunks of 4096 frames; after each chunk, drainBlocks turns finished blocks into packets and
 * appendPages copies each complete page to the output. An end-of-stream mark drains what is left,
 * and a last flush emits the final short page. writeOgg writes only when encoding returned no
 * error.
 */
#include <vorbis/vorbisenc.h>

#include "encode.h"
#include "platform/file_write.h"
#include "rng.h"

namespace synth {

namespace {

// libvorbis state, cleared in reverse order of creation.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ready = false;

    // info and comment are set up as soon as encodeOgg starts, so they are cleared in every case.
    // dsp, block and stream exist only once ready is set, after the encoder accepted its settings,
    // so a refused setup skips them.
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

void appendPages(ogg_stream_state& stream, std::vector<uint8_t>& out, bool flush) {
    ogg_page page;
    // ogg_stream_flush emits whatever is buffered, even as a short page, which gives the headers
    // and the stream's end pages of their own. ogg_stream_pageout returns only full pages, so
    // pages in mid-stream stay large.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

void drainBlocks(VorbisEncoder& e, std::vector<uint8_t>& out) {
    // Each ready block is analysed and passed to the bitrate manager, which may hold packets back.
    // The inner loop takes every packet it releases.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            appendPages(e.stream, out, false);
        }
    }
}

}  // namespace

std::string encodeOgg(const StereoBus& audio, std::vector<uint8_t>& bytes, const std::string& title, float quality) {
    // Cleared first, so a refused setup returns its error with no bytes.
    bytes.clear();
    VorbisEncoder e;
    vorbis_info_init(&e.info);
    vorbis_comment_init(&e.comment);
    if (vorbis_encode_init_vbr(&e.info, 2, 44100, quality) != 0) return "the Vorbis encoder refused its settings";
    if (!title.empty()) vorbis_comment_add_tag(&e.comment, "TITLE", title.c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // A fixed serial number: the same song gives the same file.
    ogg_stream_init(&e.stream, int(mixSeed(0x766F72u, 0x74656Cu) & 0x7FFFFFFF));
    e.ready = true;

    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentPacket);
    ogg_stream_packetin(&e.stream, &codePacket);
    // Flushed here so the audio starts on a fresh page after the headers.
    appendPages(e.stream, bytes, true);

    const size_t chunk = 4096;
    for (size_t pos = 0; pos < audio.size(); pos += chunk) {
        const size_t n = std::min(chunk, audio.size() - pos);
        // n is at most 4096, so the int conversions cannot overflow. buffer[0] and buffer[1] take
        // the left and right channels.
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (size_t i = 0; i < n; ++i) {
            buffer[0][i] = encodableSample(audio.left[pos + i]);
            buffer[1][i] = encodableSample(audio.right[pos + i]);
        }
        vorbis_analysis_wrote(&e.dsp, int(n));
        drainBlocks(e, bytes);
    }
    // Writing zero frames marks the end of the stream, so the encoder releases its last blocks.
    vorbis_analysis_wrote(&e.dsp, 0);
    drainBlocks(e, bytes);
    // Emits the last partial page, which pageout would keep back.
    appendPages(e.stream, bytes, true);
    return {};
}

std::string writeOgg(const StereoBus& audio, const std::string& path, const std::string& title, float quality) {
    std::vector<uint8_t> bytes;
    std::string error = encodeOgg(audio, bytes, title, quality);
    // writeWholeFile fills `error` when it fails, so the caller gets either the encoding error or
    // the write error.
    if (error.empty()) writeWholeFile(path, bytes.data(), bytes.size(), error);
    return error;
}

}  // namespace synth
