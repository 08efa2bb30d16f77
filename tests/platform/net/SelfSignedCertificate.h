/*
 * make() builds a fresh P-256 key and an X.509 v3 certificate signed with that same key, whose
 * issuer is its own subject. The shared_ptr members free both OpenSSL objects with their matching
 * free functions, and copies of the object share one key and certificate. certificate() and key()
 * hand out raw pointers that stay valid while the object lives. pem() and writePem() export the
 * certificate as PEM text.
 */
#pragma once

// Test support (also used by the benchmarks): a throw-away key and self-signed certificate for
// a loopback TLS server, valid for "localhost" and 127.0.0.1 unless told other names.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::testing {

class SelfSignedCertificate {
 public:
  // `names` in the subjectAltName syntax, e.g. "DNS:localhost,IP:127.0.0.1".
  static SelfSignedCertificate make(const char* names = "DNS:localhost,IP:127.0.0.1") {
    SelfSignedCertificate result;
    // EVP_EC_gen or X509_new return null on failure, which the check below turns into an
    // exception.
    result.key_.reset(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    result.certificate_.reset(X509_new(), &X509_free);
    if (!result.key_ || !result.certificate_) {
      throw std::runtime_error("could not make a key and certificate");
    }
    X509* x509 = result.certificate_.get();
    // The version field counts from zero, so 2 means X.509 v3, which the extensions added below
    // need.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Valid from one hour back to 24 hours ahead, so small clock differences between processes do
    // not reject it.
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
    X509_set_pubkey(x509, result.key_.get());
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // The issuer is the subject itself, and the certificate is signed with its own key below.
    X509_set_issuer_name(x509, name);
    addExtension(x509, NID_basic_constraints, "critical,CA:TRUE");
    // The host names and IPs go into subjectAltName, which TLS clients match against the host they
    // connected to.
    addExtension(x509, NID_subject_alt_name, names);
    if (X509_sign(x509, result.key_.get(), EVP_sha256()) == 0) {
      throw std::runtime_error("could not sign the certificate");
    }
    return result;
  }

  X509* certificate() const { return certificate_.get(); }
  EVP_PKEY* key() const { return key_.get(); }

  std::string pem() const {
    // BIO_get_mem_data points into the BIO's own buffer, so the string copies the text before the
    // BIO is freed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), certificate_.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
  }

  void writePem(const std::filesystem::path& path) const {
    // A temporary stream opens, writes and closes the file in one statement, replacing any earlier
    // contents.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << pem();
  }

 private:
  static void addExtension(X509* x509, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Subject and issuer are the same certificate, so extensions that refer to the issuer resolve
    // against itself.
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) {
      throw std::runtime_error("could not make a certificate extension");
    }
    // X509_add_ext stores its own copy, so the local extension is freed right after.
    X509_add_ext(x509, extension, -1);
    X509_EXTENSION_free(extension);
  }

  std::shared_ptr<EVP_PKEY> key_;
  std::shared_ptr<X509> certificate_;
};

}  // namespace platform::testing
