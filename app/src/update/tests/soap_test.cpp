/*
 * Checks the SOAP client's text handling and the version comparison without sending anything.
 * Requests are built and compared as strings, replies are parsed from hand-written envelopes, and
 * base64, service addresses and version numbers run through tables of cases. Reply tests spell out
 * just the records and let one helper wrap them, so a parsing failure points at the fragment in
 * the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "update/ifc_update.h"
#include "update/main_soap.h"

namespace {

// The result element declares the prefix "a", so a fragment may use it freely; any other prefix
// has to be declared inside the fragment, as the nil record does with "i".
std::string envelope(const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
         "<GetVersionInfoResponse xmlns=\"https://www.corvane.example/WebService\">"
         "<GetVersionInfoResult xmlns:a=\"http://schemas.datacontract.org/2004/07/"
         "TessalyPluginStore.Web.WebService\">" +
         result + "</GetVersionInfoResult></GetVersionInfoResponse></s:Body></s:Envelope>";
}

// Comparing the whole string fixes the element order, the escaping and the absence of blanks
// between elements, so a change to any of them shows up here.
TEST(SoapRequest, FieldsInContractOrderAndOnlyWhenSet) {
  ClientVersion2 client;
  client.Branding = "CORVANE";
  client.Guid = "0A1B2C3D-0000-4000-8000-00000000000F";
  client.Lang = "en<&>";
  // False is a set value and has to be written out as "false"; only an unset field is left out.
  client.Test = false;
  client.Version = "2.5.3";
  EXPECT_EQ(build_version_request(client),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<GetVersionInfo xmlns=\"https://www.corvane.example/WebService\">"
            "<a:client xmlns:a=\"http://schemas.datacontract.org/2004/07/"
            "TessalyPluginStore.Web.WebService\">"
            "<a:Branding>CORVANE</a:Branding>"
            "<a:Guid>0A1B2C3D-0000-4000-8000-00000000000F</a:Guid>"
            "<a:Lang>en&lt;&amp;&gt;</a:Lang><a:Test>false</a:Test>"
            "<a:Version>2.5.3</a:Version>"
            "</a:client></GetVersionInfo></s:Body></s:Envelope>");
  EXPECT_EQ(soap::soap_action("GetVersionInfo"),
            "https://www.corvane.example/WebService/ITessaly/GetVersionInfo");

  ClientVersion2 sparse;
  sparse.Test = true;
  const std::string request = build_version_request(sparse);
  // The match runs from the opening to the closing client tag, so an unset field written as an
  // empty element would break it.
  EXPECT_NE(request.find("<a:client xmlns:a=\"http://schemas.datacontract.org/2004/07/"
                         "TessalyPluginStore.Web.WebService\"><a:Test>true</a:Test></a:client>"),
            std::string::npos)
      << request;
}

TEST(SoapReply, RecordsNotificationsAndUnsetFields) {
  const ServerVersion2 reply = parse_version_reply(envelope(
      "<a:Notifications><a:NotificationData><a:Description>Nowo\xc5\x9b\xc4\x87</a:Description>"
      "<a:Icon>AAEC</a:Icon><a:Id>7</a:Id><a:Image>not base64!</a:Image>"
      "<a:Link>https://x.example/n</a:Link><a:Popup>-2</a:Popup><a:Title>T</a:Title>"
      "</a:NotificationData><a:NotificationData/></a:Notifications>"
      "<a:latest><a:DownloadLink>https://x.example/setup</a:DownloadLink><a:Major>2</a:Major>"
      "<a:Minor> 6 </a:Minor><a:Release>x</a:Release></a:latest>"
      "<a:main i:nil=\"true\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"/>"));
  ASSERT_EQ(reply.Notifications.size(), 2u);
  const NotificationData2& n = reply.Notifications[0];
  EXPECT_EQ(n.Description, "Nowo\xc5\x9b\xc4\x87");
  // "AAEC" stands for the 6-bit values 0, 0, 4, 2, which regroup into the bytes 0, 1, 2.
  EXPECT_EQ(n.Icon, (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(n.Id, 7);
  // Text that is not base64 unsets this one field; the record and the fields after it are still
  // read.
  EXPECT_FALSE(n.Image.has_value());
  EXPECT_EQ(n.Popup, -2);
  EXPECT_EQ(n.Title, "T");
  // An empty record is kept as an entry with nothing set, hence the count of two above.
  EXPECT_FALSE(reply.Notifications[1].Id.has_value());
  ASSERT_TRUE(reply.latest.has_value());
  EXPECT_EQ(reply.latest->DownloadLink, "https://x.example/setup");
  EXPECT_EQ(reply.latest->Major, 2);
  // Blanks around a number are accepted, while the "x" in Release leaves that field unset.
  EXPECT_EQ(reply.latest->Minor, 6);
  EXPECT_FALSE(reply.latest->Release.has_value());
  // The unset Release is shown as 0, so 2, 6 and nothing give "2.6.0".
  EXPECT_EQ(version_caption(*reply.latest), u"2.6.0");
  // A nil element still yields a record, one with no field set, rather than a missing record.
  ASSERT_TRUE(reply.main.has_value());
  EXPECT_FALSE(reply.main->Major.has_value());
}

TEST(SoapReply, FaultsAndForeignDocumentsFail) {
  const std::string fault =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
      "<faultcode>s:Server</faultcode><faultstring>boom</faultstring></s:Fault></s:Body>"
      "</s:Envelope>";
  // The 300 nested elements are all closed again, so the rejection cannot come from unbalanced
  // tags.
  std::string deep = "<s:Envelope><s:Body>";
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  deep += "</s:Body></s:Envelope>";
  // The cut at 200 characters falls inside the opening tag of the result element, giving a
  // document that stops midway. The literals are wrapped in std::string because the braced list
  // needs one common element type.
  for (const std::string& text :
       {fault, std::string("not xml at all"), envelope("<a:latest>").substr(0, 200), deep,
        std::string("<html><body>Hello</body></html>"),
        std::string("<s:Envelope><s:Body><Other/></s:Body></s:Envelope>")}) {
    EXPECT_THROW(parse_version_reply(text), Soap_Error) << text;
  }
}

TEST(SoapBase64, StrictDecoding) {
  EXPECT_EQ(decode_base64("TWFu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
  EXPECT_EQ(decode_base64("TWE=\n"), (std::vector<uint8_t>{'M', 'a'}));
  EXPECT_EQ(decode_base64("TQ=="), (std::vector<uint8_t>{'M'}));
  // Empty text is valid and gives an empty vector, which differs from the "nothing" of a failed
  // decoding.
  EXPECT_EQ(decode_base64(""), std::vector<uint8_t>{});
  // In order: an incomplete group, a single character that holds only 6 bits, data after padding
  // twice, a foreign character, and a further group after a padded one.
  for (const char* bad : {"TWF", "T===", "TQ=a", "TW=u", "TWFu!A==", "TQ==TWFu"}) {
    EXPECT_FALSE(decode_base64(bad).has_value()) << bad;
  }
}

TEST(SoapAddress, HttpsOrTheLoopbackHostOnly) {
  struct Case {
    const char* address;
    bool allowed;
  };
  for (const Case& c : {Case{"https://store.example/WebService/Tessaly.svc", true},
                        Case{"HTTPS://store.example/x", true},
                        Case{"http://127.0.0.1:8080/x", true},
                        Case{"http://[::1]:8080/x", true},
                        Case{"http://127.0.0.1", true},
                        Case{"http://store.example/x", false},
                        Case{"http://127.0.0.1.evil.example/x", false},
                        Case{"https://", false},
                        Case{"ftp://127.0.0.1/x", false},
                        Case{"https://a b", false},
                        Case{"", false}}) {
    EXPECT_EQ(service_address_allowed(c.address), c.allowed) << c.address;
  }
  EXPECT_EQ(GetITessaly(false, "http://store.example/x"), nullptr);
  // The address is allowed here, so the null comes from asking for WSDL.
  EXPECT_EQ(GetITessaly(true, "https://store.example/x"), nullptr);
  ASSERT_NE(GetITessaly(false, "https://store.example/x"), nullptr);
  // Nothing is compiled in yet, so the default gives no interface.
  EXPECT_EQ(GetITessaly(false, ""), nullptr);
}

TEST(UpdateVersion, NewerByNumberAndPreRelease) {
  struct Case {
    Program_Version running;
    int major, minor, release;
    bool newer;
  };
  // Equal numbers count as newer only when the running program is a pre-release. Otherwise the
  // first differing part decides: 2.9.9 is older than 3.0.0 although its minor and release are
  // larger.
  for (const Case& c : {Case{{2, 5, 3, true}, 2, 5, 3, true},
                        Case{{2, 5, 3, false}, 2, 5, 3, false},
                        Case{{3, 0, 0, false}, 2, 9, 9, false},
                        Case{{2, 5, 3, false}, 2, 6, 0, true},
                        Case{{2, 5, 3, false}, 2, 5, 4, true},
                        Case{{2, 5, 3, true}, 2, 5, 2, false},
                        Case{{2, 5, 3, false}, 3, 0, 0, true},
                        Case{{2, 9, 0, false}, 2, 8, 9, false}}) {
    ViewerVersion2 v;
    v.Major = c.major;
    v.Minor = c.minor;
    v.Release = c.release;
    EXPECT_EQ(is_newer_version(v, c.running), c.newer)
        << c.running.major << "." << c.running.minor << "." << c.running.release
        << (c.running.prerelease ? " pre" : "") << " vs " << c.major << "." << c.minor << "."
        << c.release;
  }
}

}  // namespace
