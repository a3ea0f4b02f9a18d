#pragma once

#include "base/byte_stream.h"

#include <algorithm>
#include <string>

namespace korvo {

/// A snapshot file taken apart, to be looked at or tampered with.
struct SnapshotRecords {
    struct Record {
        std::string tag;
        Bytes data;
    };

    std::vector<Record> all;

    explicit SnapshotRecords(ByteSpan file = {}) {
        for (ByteReader in(file); !in.atEnd();) {
            const std::string tag(in.text(4));
            const ByteSpan data = in.bytes(in.le32());
            all.push_back({tag, {data.begin(), data.end()}});
        }
    }

    Bytes& operator[](const std::string& tag) {
        return all.at(std::ranges::find(all, tag, &Record::tag) - all.begin()).data;
    }

    Bytes join() const {
        ByteWriter out;
        for (const Record& record : all) {
            out.text(record.tag);
            out.le32(static_cast<u32>(record.data.size()));
            out.bytes(record.data);
        }
        return out.data();
    }
};

} // namespace korvo
