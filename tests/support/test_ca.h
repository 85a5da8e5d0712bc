// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

namespace nimbrel::testing {

struct TlsIdentity {
    std::string cert_pem;
    std::string key_pem;
};

// A certificate authority made at test time, so certificate checks stay on in every test.
class TestCa {
  public:
    explicit TestCa(const std::string& name);
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // A server certificate for the DNS name (and 127.0.0.1), signed by this authority.
    TlsIdentity issue(const std::string& dns_name) const;
    const std::string& cert_pem() const { return cert_pem_; }

  private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::string cert_pem_;
};

}  // namespace nimbrel::testing
