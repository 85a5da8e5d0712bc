// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_ca.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace nimbrel::testing {

namespace {

// Makes a self-signed authority in memory and issues server certificates under it, handed out as
// PEM text. The constructor's key and certificate stay in keys_, where issue() takes the issuer's
// name, key identifier and signing key from them. Both build on new_cert, add their extensions and
// sign last, because the signature covers everything set before it.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test CA: ") + what);
}

EVP_PKEY* new_key() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(key != nullptr, "key generation");
    return key;
}

std::string pem_of(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // `data` points into the BIO's own buffer, so the text must be copied out before BIO_free.
    long len = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(len));
    BIO_free(bio);
    return out;
}

std::string pem_of(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // Without a cipher or passphrase the key is written unencrypted.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(len));
    BIO_free(bio);
    return out;
}

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Values such as "hash" and "keyid:always" are worked out from these two certificates, so the
    // subject's public key must already be set.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, at the end for -1, which leaves `ext` to be freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* new_cert(EVP_PKEY* key, const std::string& common_name, long serial) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting an hour back tolerates small clock differences; the end is seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                               0);
    return cert;
}

}  // namespace

struct TestCa::Keys {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Keys() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TestCa::TestCa(const std::string& name) : keys_(std::make_unique<Keys>()) {
    keys_->key = new_key();
    keys_->cert = new_cert(keys_->key, name, 1);
    X509_set_issuer_name(keys_->cert, X509_get_subject_name(keys_->cert));
    add_extension(keys_->cert, keys_->cert, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(keys_->cert, keys_->cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    // issue() needs this identifier on the authority, as "keyid:always" fails when the issuer has
    // none.
    add_extension(keys_->cert, keys_->cert, NID_subject_key_identifier, "hash");
    check(X509_sign(keys_->cert, keys_->key, EVP_sha256()) > 0, "signing the CA");
    cert_pem_ = pem_of(keys_->cert);
}

// Defined here because unique_ptr can delete Keys only where the type is complete.
TestCa::~TestCa() = default;

TlsIdentity TestCa::issue(const std::string& dns_name) const {
    // Shared by all authorities in the process: the first certificate issued gets 101, clear of
    // the authority's own 1.
    static long serial = 100;
    EVP_PKEY* key = new_key();
    X509* cert = new_cert(key, dns_name, ++serial);
    X509_set_issuer_name(cert, X509_get_subject_name(keys_->cert));
    add_extension(cert, keys_->cert, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert, keys_->cert, NID_key_usage, "critical,digitalSignature");
    add_extension(cert, keys_->cert, NID_ext_key_usage, "serverAuth");
    add_extension(cert, keys_->cert, NID_authority_key_identifier, "keyid:always");
    add_extension(cert, keys_->cert, NID_subject_alt_name,
                  ("DNS:" + dns_name + ",IP:127.0.0.1").c_str());
    check(X509_sign(cert, keys_->key, EVP_sha256()) > 0, "signing the server certificate");
    TlsIdentity identity{pem_of(cert), pem_of(key)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return identity;
}

}  // namespace nimbrel::testing
