#pragma once
#include <gmime/gmime.h>

#include <exception>

#include "pc/disk.h"

// A GMime stream that reads a file of the disk through the disk, so that a
// message's bytes are read as every other file is, faults included. A C
// library cannot pass an exception on: the first failed read is kept in
// `failure`, the read gives -1, and the reader throws it again once GMime
// returns. The file and `failure` must outlive the stream and every
// substream GMime makes of it.
GMimeStream* NewDiskStream(DiskFile& file, std::exception_ptr& failure);
