#pragma once

#include <string>

namespace VaskTest
{

// A throw-away certificate authority for https tests, made with the openssl command in a fresh
// temporary folder (removed with the object): a CA certificate, a server certificate for the
// address 127.0.0.1 and one for another name ("other.invalid"), both signed by the CA, with
// their private keys. Nothing of it is ever committed.
class TestCa
{
  public:
    TestCa();
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // True when every file was made.
    bool Ok() const { return mOk; }
    const std::string& Folder() const { return mFolder; }
    std::string CaCert() const { return mFolder + "/ca.crt"; }
    std::string ServerCert() const { return mFolder + "/server.crt"; }
    std::string ServerKey() const { return mFolder + "/server.key"; }
    std::string OtherNameCert() const { return mFolder + "/other.crt"; }
    std::string OtherNameKey() const { return mFolder + "/other.key"; }

  private:
    bool MakeLeaf(const std::string& name, const std::string& subjectAltName);

    std::string mFolder;
    bool mOk = false;
};

} // namespace VaskTest
