#include "BrokerAddress.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using workbench::ReadBrokerAddress;

std::string MistakeOf(std::string const& text) {
    try {
        ReadBrokerAddress(text);
    } catch (std::runtime_error const& mistake) {
        return mistake.what();
    }
    return "none";
}

TEST(BrokerAddress, HasTheUsualPortsOfMqttAndOfTls) {
    auto const plain = ReadBrokerAddress("mqtt://broker.example");
    EXPECT_EQ(plain.host, "broker.example");
    EXPECT_EQ(plain.port, 1883);
    EXPECT_FALSE(plain.isTls);
    auto const secure = ReadBrokerAddress("MQTTS://10.0.0.1/");
    EXPECT_EQ(secure.host, "10.0.0.1");
    EXPECT_EQ(secure.port, 8883);
    EXPECT_TRUE(secure.isTls);
}

TEST(BrokerAddress, TakesAPortAndAnAddressInBrackets) {
    EXPECT_EQ(ReadBrokerAddress("mqtt://host_1:1").port, 1);
    auto const address = ReadBrokerAddress("mqtts://[::1]:65535");
    EXPECT_EQ(address.host, "::1");
    EXPECT_EQ(address.port, 65535);
    EXPECT_EQ(AddressText(address), "[::1]:65535");
    EXPECT_EQ(AddressText(ReadBrokerAddress("mqtt://a")), "a:1883");
}

TEST(BrokerAddress, NamesWhatIsWrongAndWhatIsExpected) {
    for (char const* const text :
         {"", "broker", "http://broker", "mqtt:/broker", "mqtt://", "mqtt://:1883", "mqtt://a b",
          "mqtt://a/topic", "mqtt://a:0", "mqtt://a:65536", "mqtt://a:", "mqtt://a:x", "mqtt://[::1",
          "mqtt://[a]", "mqtt://::1", "mqtt://a\xC3\xBC"}) {
        EXPECT_NE(MistakeOf(text).find("expected is mqtt://HOST[:PORT]"), std::string::npos)
            << text << MistakeOf(text);
    }
    EXPECT_NE(MistakeOf("mqtt://a:70000").find("\"70000\""), std::string::npos);
}

TEST(BrokerAddress, DoesNotRepeatAPassword) {
    std::string const mistake = MistakeOf("mqtt://plant:secret@broker");
    EXPECT_NE(mistake.find("--mqtt-login FILE"), std::string::npos);
    EXPECT_EQ(mistake.find("secret"), std::string::npos);
    EXPECT_EQ(mistake.find("plant"), std::string::npos);
}

}  // namespace
