// The FFmpeg functions the program calls, each forwarding to the library's own, opened on first
// use (lazylibrary.h). A function used anywhere in the program must be listed here: the program
// is not linked against FFmpeg, so a missing one shows as an undefined symbol at link time.
#include "engine/platform/forwardedentry.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

extern "C" {

// One line each, as the library declares it.
// clang-format off
// libavformat
ZL_FORWARD(libavformat, unsigned, avformat_version, (), ())
ZL_FORWARD(libavformat, const AVInputFormat*, av_find_input_format, (const char* short_name), (short_name))
ZL_FORWARD(libavformat, int, avformat_open_input, (AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options), (ps, url, fmt, options))
ZL_FORWARD(libavformat, int, avformat_find_stream_info, (AVFormatContext* ic, AVDictionary** options), (ic, options))
ZL_FORWARD(libavformat, void, avformat_close_input, (AVFormatContext** s), (s))
ZL_FORWARD(libavformat, int, av_read_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
ZL_FORWARD(libavformat, int, avformat_alloc_output_context2, (AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name, const char* filename), (ctx, oformat, format_name, filename))
ZL_FORWARD(libavformat, void, avformat_free_context, (AVFormatContext* s), (s))
ZL_FORWARD(libavformat, AVStream*, avformat_new_stream, (AVFormatContext* s, const AVCodec* c), (s, c))
ZL_FORWARD(libavformat, int, avformat_write_header, (AVFormatContext* s, AVDictionary** options), (s, options))
ZL_FORWARD(libavformat, int, av_write_trailer, (AVFormatContext* s), (s))
ZL_FORWARD(libavformat, int, av_interleaved_write_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
ZL_FORWARD(libavformat, int, av_write_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
ZL_FORWARD(libavformat, const AVOutputFormat*, av_guess_format, (const char* short_name, const char* filename, const char* mime_type), (short_name, filename, mime_type))
ZL_FORWARD(libavformat, int, avio_open, (AVIOContext** s, const char* url, int flags), (s, url, flags))
ZL_FORWARD(libavformat, int, avio_closep, (AVIOContext** s), (s))

// libavcodec
ZL_FORWARD(libavcodec, AVPacket*, av_packet_alloc, (), ())
ZL_FORWARD(libavcodec, void, av_packet_free, (AVPacket** pkt), (pkt))
ZL_FORWARD(libavcodec, void, av_packet_unref, (AVPacket* pkt), (pkt))
ZL_FORWARD(libavcodec, int, av_new_packet, (AVPacket* pkt, int size), (pkt, size))
ZL_FORWARD(libavcodec, void, av_packet_rescale_ts, (AVPacket* pkt, AVRational tb_src, AVRational tb_dst), (pkt, tb_src, tb_dst))
ZL_FORWARD(libavcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
ZL_FORWARD(libavcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
ZL_FORWARD(libavcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
ZL_FORWARD(libavcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
ZL_FORWARD(libavcodec, void, avcodec_free_context, (AVCodecContext** avctx), (avctx))
ZL_FORWARD(libavcodec, int, avcodec_open2, (AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options), (avctx, codec, options))
ZL_FORWARD(libavcodec, int, avcodec_parameters_to_context, (AVCodecContext* codec, const AVCodecParameters* par), (codec, par))
ZL_FORWARD(libavcodec, int, avcodec_parameters_from_context, (AVCodecParameters* par, const AVCodecContext* codec), (par, codec))
ZL_FORWARD(libavcodec, int, avcodec_receive_frame, (AVCodecContext* avctx, AVFrame* frame), (avctx, frame))
ZL_FORWARD(libavcodec, int, avcodec_send_packet, (AVCodecContext* avctx, const AVPacket* avpkt), (avctx, avpkt))
ZL_FORWARD(libavcodec, int, avcodec_receive_packet, (AVCodecContext* avctx, AVPacket* avpkt), (avctx, avpkt))
ZL_FORWARD(libavcodec, int, avcodec_send_frame, (AVCodecContext* avctx, const AVFrame* frame), (avctx, frame))

// libavutil
ZL_FORWARD(libavutil, void, av_channel_layout_default, (AVChannelLayout* ch_layout, int nb_channels), (ch_layout, nb_channels))
ZL_FORWARD(libavutil, int, av_channel_layout_copy, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))
ZL_FORWARD(libavutil, AVFrame*, av_frame_alloc, (), ())
ZL_FORWARD(libavutil, void, av_frame_free, (AVFrame** frame), (frame))
ZL_FORWARD(libavutil, void, av_frame_unref, (AVFrame* frame), (frame))
ZL_FORWARD(libavutil, int, av_frame_get_buffer, (AVFrame* frame, int align), (frame, align))
ZL_FORWARD(libavutil, void, av_freep, (void* ptr), (ptr))
ZL_FORWARD(libavutil, int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))
ZL_FORWARD(libavutil, AVAudioFifo*, av_audio_fifo_alloc, (enum AVSampleFormat sample_fmt, int channels, int nb_samples), (sample_fmt, channels, nb_samples))
ZL_FORWARD(libavutil, void, av_audio_fifo_free, (AVAudioFifo* af), (af))
ZL_FORWARD(libavutil, int, av_audio_fifo_read, (AVAudioFifo* af, void** data, int nb_samples), (af, data, nb_samples))
ZL_FORWARD(libavutil, int, av_audio_fifo_size, (AVAudioFifo* af), (af))
ZL_FORWARD(libavutil, int, av_audio_fifo_write, (AVAudioFifo* af, void** data, int nb_samples), (af, data, nb_samples))
ZL_FORWARD(libavutil, int, av_samples_alloc_array_and_samples, (uint8_t*** audio_data, int* linesize, int nb_channels, int nb_samples, enum AVSampleFormat sample_fmt, int align), (audio_data, linesize, nb_channels, nb_samples, sample_fmt, align))

// libswresample
ZL_FORWARD(libswresample, int, swr_alloc_set_opts2, (struct SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt, int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate, int log_offset, void* log_ctx), (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset, log_ctx))
ZL_FORWARD(libswresample, int, swr_convert, (struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count), (s, out, out_count, in, in_count))
ZL_FORWARD(libswresample, void, swr_free, (struct SwrContext** s), (s))
ZL_FORWARD(libswresample, int, swr_get_out_samples, (struct SwrContext* s, int in_samples), (s, in_samples))
ZL_FORWARD(libswresample, int, swr_init, (struct SwrContext* s), (s))
ZL_FORWARD(libswresample, int, swr_set_matrix, (struct SwrContext* s, const double* matrix, int stride), (s, matrix, stride))
ZL_FORWARD(libavutil, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
// clang-format on
}
