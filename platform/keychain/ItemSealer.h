#pragma once

// Seals item values with AES-256-GCM under one key; the associated data ties a blob to the row it was written for.
// One caller at a time: the cipher contexts are keyed once and reused between calls.
#include <QByteArray>
#include <optional>

struct evp_cipher_ctx_st;

class ItemSealer
{
public:
    static constexpr int keySize = 32;

    // `key` must be `keySize` bytes.
    explicit ItemSealer(const QByteArray& key);
    ~ItemSealer();
    ItemSealer(const ItemSealer&) = delete;
    ItemSealer& operator=(const ItemSealer&) = delete;

    // A fresh random nonce every call; empty only when the random source or the cipher fails.
    [[nodiscard]] QByteArray seal(const QByteArray& plain, const QByteArray& associated) const;
    // Nothing when the blob was changed, belongs to another row or another key.
    [[nodiscard]] std::optional<QByteArray> open(const QByteArray& blob, const QByteArray& associated) const;

    // 32 bytes from the system's random source; empty when it fails.
    static QByteArray randomKey();
    // A short fingerprint of the key, stored beside the items so a wrong key is caught before any write.
    [[nodiscard]] QByteArray keyCheck() const;

private:
    unsigned char m_key[keySize];
    evp_cipher_ctx_st* m_sealCtx;
    evp_cipher_ctx_st* m_openCtx;
};
