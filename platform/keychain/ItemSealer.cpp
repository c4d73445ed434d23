/*
 * Encrypts and authenticates item values with AES-256-GCM under one 32-byte key held by
 * ItemSealer. The constructor copies the key and keys two cipher contexts, one for sealing and one
 * for opening, so seal and open only set a nonce on each call and never share a context. A sealed
 * blob is a format byte, a 12-byte nonce, ciphertext as long as the plain text, then a 16-byte
 * tag. open checks that layout and then the tag over the associated data and ciphertext. keyCheck
 * derives a fingerprint of the key with HMAC-SHA-256 and does not touch the contexts.
 */
#include "platform/keychain/ItemSealer.h"

#include "platform/secrets/SecretBytes.h"

#include <cstring>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace {

// Layout of a sealed blob: format byte, nonce, ciphertext, tag.
constexpr char formatV1 = 1;
// GCM's standard 96-bit nonce, drawn fresh by seal and carried inside the blob.
constexpr int nonceSize = 12;
// Full 128-bit GCM tag, so open refuses any blob shorter than 1 + 12 + 16 = 29 bytes.
constexpr int tagSize = 16;

// Shared by every ItemSealer. A null result makes the constructor drop both contexts, and every
// later seal and open then fails.
const EVP_CIPHER* cipher()
{
    // Fetched once: the implicit fetch behind EVP_aes_256_gcm() costs more than sealing a short value.
    static EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return fetched;
}

// Views a QByteArray's storage as the unsigned bytes the OpenSSL calls take; the pointer is valid
// only while the array lives unchanged.
const unsigned char* bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

ItemSealer::ItemSealer(const QByteArray& key) : m_sealCtx(EVP_CIPHER_CTX_new()), m_openCtx(EVP_CIPHER_CTX_new())
{
    Q_ASSERT(key.size() == keySize);
    // Zero-fills first, so the min-length copy below never leaves uninitialized bytes in the key
    // buffer.
    std::memset(m_key, 0, keySize);
    std::memcpy(m_key, key.constData(), std::min<size_t>(keySize, size_t(key.size())));
    // The key schedule and the GHASH table are set up here once; each call then only sets its nonce.
    if (m_sealCtx && (!cipher() || EVP_EncryptInit_ex2(m_sealCtx, cipher(), m_key, nullptr, nullptr) != 1)) {
        // A context that cannot be keyed is freed and nulled, and seal and open test for that null
        // before use.
        EVP_CIPHER_CTX_free(m_sealCtx);
        m_sealCtx = nullptr;
    }
    if (m_openCtx && (!cipher() || EVP_DecryptInit_ex2(m_openCtx, cipher(), m_key, nullptr, nullptr) != 1)) {
        EVP_CIPHER_CTX_free(m_openCtx);
        m_openCtx = nullptr;
    }
}

ItemSealer::~ItemSealer()
{
    // OPENSSL_cleanse wipes the key copy in a way the compiler cannot remove as a dead store.
    // Freeing a null context does nothing.
    OPENSSL_cleanse(m_key, keySize);
    EVP_CIPHER_CTX_free(m_sealCtx);
    EVP_CIPHER_CTX_free(m_openCtx);
}

QByteArray ItemSealer::seal(const QByteArray& plain, const QByteArray& associated) const
{
    // Sized up front: a 10-byte value gives 1 + 12 + 10 + 16 = 39 bytes, and the ciphertext and
    // tag are written straight into this buffer.
    QByteArray out(1 + nonceSize + plain.size() + tagSize, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    o[0] = formatV1;
    unsigned char* nonce = o + 1;
    unsigned char* body = nonce + nonceSize;
    EVP_CIPHER_CTX* ctx = m_sealCtx;
    if (!ctx || RAND_bytes(nonce, nonceSize) != 1)
        return {};
    int len = 0;
    int tail = 0;
    // Passing only the nonce keeps the key schedule set in the constructor. The associated data
    // goes in as an update with a null output, so it is authenticated but not encrypted. For GCM,
    // Final adds no bytes, so the tag lands right after the plain.size() ciphertext bytes.
    if (EVP_EncryptInit_ex2(ctx, nullptr, nullptr, nonce, nullptr) != 1 ||
        EVP_EncryptUpdate(ctx, nullptr, &len, bytes(associated), int(associated.size())) != 1 ||
        EVP_EncryptUpdate(ctx, body, &len, bytes(plain), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, body + len, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, tagSize, body + plain.size()) != 1)
        return {};
    return out;
}

std::optional<QByteArray> ItemSealer::open(const QByteArray& blob, const QByteArray& associated) const
{
    EVP_CIPHER_CTX* ctx = m_openCtx;
    if (blob.size() < 1 + nonceSize + tagSize || blob.at(0) != formatV1 || !ctx)
        return std::nullopt;
    const unsigned char* nonce = bytes(blob) + 1;
    const unsigned char* body = nonce + nonceSize;
    // What remains after the format byte, nonce and tag is ciphertext: a 39-byte blob yields 10
    // plain bytes.
    const int bodySize = int(blob.size()) - 1 - nonceSize - tagSize;
    QByteArray plain(bodySize, Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(plain.data());
    int len = 0;
    int tail = 0;
    // The expected tag must be set before DecryptFinal, because that is where GCM compares it. The
    // const_cast only fits the ctrl signature.
    if (EVP_DecryptInit_ex2(ctx, nullptr, nullptr, nonce, nullptr) != 1 ||
        EVP_DecryptUpdate(ctx, nullptr, &len, bytes(associated), int(associated.size())) != 1 ||
        EVP_DecryptUpdate(ctx, p, &len, body, bodySize) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, tagSize, const_cast<unsigned char*>(body + bodySize)) != 1 ||
        EVP_DecryptFinal_ex(ctx, p + len, &tail) != 1) {
        // Update has already written unauthenticated plain text into the buffer, so it is wiped
        // before the buffer is dropped.
        SecretBytes::wipe(plain);
        return std::nullopt;
    }
    return plain;
}

// Static, so no sealer is needed. Callers get an empty array rather than a partly random key.
QByteArray ItemSealer::randomKey()
{
    QByteArray key(keySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), keySize) != 1)
        return {};
    return key;
}

QByteArray ItemSealer::keyCheck() const
{
    static const char label[] = "orvane keychain key check";
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // HMAC of a fixed label under the key, cut to its first 16 bytes. Equal keys give equal
    // checks, and a check does not give away the key. Changing the label would make every stored
    // check stop matching.
    HMAC(EVP_sha256(), m_key, keySize, reinterpret_cast<const unsigned char*>(label), sizeof label - 1, mac, &len);
    return QByteArray(reinterpret_cast<const char*>(mac), 16);
}
