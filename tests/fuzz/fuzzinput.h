// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The entry point every fuzz target defines; libFuzzer or the replay program calls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Defined by a target that keeps state across inputs (an application): frees it. The replay
// program calls it before it returns, as a program ends its application before exit.
extern "C" void krFuzzTeardown() __attribute__((weak));

namespace kr::fuzz {

/// Reads a fuzz input front to back; past its end every read gives 0.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data), m_size(size)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }
    size_t remaining() const { return atEnd() ? 0 : m_size - m_pos; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    uint16_t u16()
    {
        const uint16_t low = byte();
        return uint16_t(low | (byte() << 8));
    }
    /// A number in [lo, hi].
    int range(int lo, int hi) { return lo + int(u16() % unsigned(hi - lo + 1)); }

    /// The rest of the input as bytes.
    QByteArray rest()
    {
        const QByteArray out = QByteArray(reinterpret_cast<const char *>(m_data + m_pos), int(remaining()));
        m_pos = m_size;
        return out;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

/// Reports a broken property and aborts, so libFuzzer keeps the input as a crasher and
/// the replay test fails.
[[noreturn]] inline void fail(const char *what, const char *file, int line, const QString &detail)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, what, qUtf8Printable(detail));
    std::fflush(stderr);
    std::abort();
}

} // namespace kr::fuzz

#define KR_FUZZ_CHECK(cond, detail)                                                                \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::kr::fuzz::fail(#cond, __FILE__, __LINE__, (detail));                                 \
    } while (false)
