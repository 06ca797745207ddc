#pragma once
// One walk over the stored fields of a saved game serves its three passes.
// A walk names each field once: its width, its place in the parsed record
// (SavedGame, SavedSeat), its place in the model and whether the version
// being walked stores it. SaveFields writes the model's value and keeps a
// copy in the record, so a walk reads counts and flags from the record in
// every pass; ParseFields reads the blob into the record; CommitFields
// copies the record into the model. A field the version does not store is
// neither written nor read, and commits the record's default.

#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"

#include <cstdint>
#include <string>

// A model value reached through a getter and a setter.
template <class Get, class Set> struct ModelAccessor {
    Get get;
    Set set;
};

template <class Get, class Set> ModelAccessor<Get, Set> accessor(Get get, Set set)
{
    return {get, set};
}

// A model value that is written but never set from a blob.
template <class Get> auto readOnly(Get get)
{
    return accessor(get, [](auto) {});
}

namespace SavedFieldsDetail {

template <class M> auto valueOf(const M& model)
{
    return model;
}
template <class G, class S> auto valueOf(const ModelAccessor<G, S>& model)
{
    return model.get();
}
template <class M, class V> void assign(M& model, const V& value)
{
    model = static_cast<M>(value);
}
template <class G, class S, class V> void assign(ModelAccessor<G, S>& model, const V& value)
{
    model.set(value);
}

} // namespace SavedFieldsDetail

class SaveFields {
public:
    explicit SaveFields(RecordWriter& out)
        : m_Out(out)
    {
    }

    template <class R, class M> void u8(R& rec, M&& model, bool stored = true)
    {
        rec = static_cast<R>(SavedFieldsDetail::valueOf(model));
        if (stored)
            m_Out.u8(static_cast<unsigned>(rec));
    }
    template <class R, class M> void i16(R& rec, M&& model, bool stored = true)
    {
        rec = static_cast<R>(SavedFieldsDetail::valueOf(model));
        if (stored)
            m_Out.i16(static_cast<int>(rec));
    }
    template <class R, class M> void i32(R& rec, M&& model, bool stored = true)
    {
        rec = static_cast<R>(SavedFieldsDetail::valueOf(model));
        if (stored)
            m_Out.i32(static_cast<int64_t>(rec));
    }
    // An i32 stored through `codec` (codec.store(value), codec.load(stored)).
    template <class R, class M, class Codec> void coded(R& rec, M&& model, const Codec& codec)
    {
        rec = static_cast<R>(SavedFieldsDetail::valueOf(model));
        m_Out.i32(codec.store(rec));
    }
    // A zero-terminated text field of `bytes` bytes.
    template <class M> void text(std::string& rec, M&& model, int bytes)
    {
        rec = SavedFieldsDetail::valueOf(model);
        m_Out.terminatedText(rec, static_cast<size_t>(bytes));
    }
    // The CRC at the start of a blob, patched once the blob is written.
    void crc() { m_Out.i32(0); }
    // A test of what was parsed; true in the other passes.
    bool require(bool) { return true; }
    template <class F> void onCommit(F&&) { }
    template <class F> void onParse(F&&) { }
    bool ok() const { return m_Out.ok(); }
    RecordWriter& writer() { return m_Out; }

private:
    RecordWriter& m_Out;
};

class ParseFields {
public:
    explicit ParseFields(RecordReader& in)
        : m_In(in)
    {
    }

    template <class R, class M> void u8(R& rec, M&&, bool stored = true)
    {
        if (stored)
            rec = static_cast<R>(m_In.u8());
    }
    template <class R, class M> void i16(R& rec, M&&, bool stored = true)
    {
        if (stored)
            rec = static_cast<R>(m_In.i16());
    }
    template <class R, class M> void i32(R& rec, M&&, bool stored = true)
    {
        if (stored)
            rec = static_cast<R>(m_In.i32());
    }
    template <class R, class M, class Codec> void coded(R& rec, M&&, const Codec& codec)
    {
        rec = static_cast<R>(codec.load(m_In.i32()));
    }
    template <class M> void text(std::string& rec, M&&, int bytes)
    {
        rec = m_In.terminatedText(static_cast<size_t>(bytes));
    }
    void crc() { m_In.skip(4); }
    // False (and the reader failed) when `valid` is false.
    bool require(bool valid)
    {
        if (!valid)
            m_In.fail();
        return valid && !m_In.failed();
    }
    template <class F> void onCommit(F&&) { }
    template <class F> void onParse(F&& f) { f(); }
    bool ok() const { return m_In.ok(); }
    RecordReader& reader() { return m_In; }

private:
    RecordReader& m_In;
};

class CommitFields {
public:
    template <class R, class M> void u8(R& rec, M&& model, bool = true)
    {
        SavedFieldsDetail::assign(model, rec);
    }
    template <class R, class M> void i16(R& rec, M&& model, bool = true)
    {
        SavedFieldsDetail::assign(model, rec);
    }
    template <class R, class M> void i32(R& rec, M&& model, bool = true)
    {
        SavedFieldsDetail::assign(model, rec);
    }
    template <class R, class M, class Codec> void coded(R& rec, M&& model, const Codec&)
    {
        SavedFieldsDetail::assign(model, rec);
    }
    template <class M> void text(std::string& rec, M&& model, int)
    {
        SavedFieldsDetail::assign(model, rec);
    }
    void crc() { }
    bool require(bool) { return true; }
    template <class F> void onCommit(F&& f) { f(); }
    template <class F> void onParse(F&&) { }
    bool ok() const { return true; }
};
