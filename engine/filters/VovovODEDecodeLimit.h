#pragma once

#include <cstddef>

namespace ostrinel {

// Most bytes that decoding one stream may produce. A few kilobytes of Flate
// or LZW data can claim gigabytes; a stream whose decoded form would pass
// this is treated as damaged and gives empty bytes. Every decoder takes its
// limit as a parameter, so a chain of filters can pass on what is left of
// one budget.
inline constexpr size_t kMaxDecodedStreamBytes = size_t{1} << 30;

// Limits for streams whose decoded form is held whole for one purpose, each
// far above what real files hold and far below what memory allows. Within
// them, the decode budget of the document (VovovODEDecodeBudget.h) bounds
// all decoding together.
// An XMP packet is text of a few kilobytes, a few megabytes with a
// thumbnail: the largest of the test corpus is 52 KB. Past 10 MB of text in
// one node libxml2 refuses the packet anyway (XML_MAX_TEXT_LENGTH, without
// XML_PARSE_HUGE), and parsing one of tens of megabytes takes seconds and
// gigabytes; more is no metadata a person reads.
inline constexpr size_t kMaxXmpPacketBytes = size_t{16} << 20;
// An object stream holds the texts of its objects; writers put at most a
// few hundred objects in each, cairo every object of the file. The decoded
// streams held at a time are bounded too (VovovODEObjectStreamCache.h), and
// one stream never takes more than a share of the document's budget.
inline constexpr size_t kMaxObjectStreamBytes = size_t{256} << 20;
// A cross-reference stream holds a few bytes per object; this covers tens of
// millions of objects.
inline constexpr size_t kMaxXRefStreamBytes = size_t{128} << 20;
// The page content the painter reads whole.
inline constexpr size_t kMaxContentStreamBytes = size_t{256} << 20;
// A JPEG image behind other filters, decoded to find and cut its metadata
// segments (in pieces where the filters allow, else whole); a page scanned
// at 600 dpi is a few tens of megabytes.
inline constexpr size_t kMaxJpegImageBytes = size_t{256} << 20;

}  // namespace ostrinel
