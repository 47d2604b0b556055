"""The connection to a broker: what its state says of each failure, TLS and logins, and that a run ends whatever the broker does."""

import os
import socket
import ssl
import threading
import time

from broker import Tls
from certificates import Authority
from programs import LONGEST, simulator
from publishing import BrokerTestCase, points_device, points_project

NODE = ("--mqtt-node", "n")


class MqttConnection(BrokerTestCase):
    def setUp(self):
        super().setUp()
        device = self.enterContext(simulator(self.file("device.lua", points_device(3))))
        self.project = points_project(device.address, 3)

    def login(self, user, password):
        path = self.file("broker.login", f"{user}\n{password}\n")
        os.chmod(path, 0o600)
        return path

    def assert_reported(self, pattern, url, *options):
        """Such a run reports it, and ends in order soon."""
        publishing = self.run_of(self.project, "--mqtt", url, *NODE, *options)
        publishing.log.wait_for("mqtt: .*" + pattern)
        begin = time.monotonic()
        self.assertEqual(publishing.stop(), 0)
        self.assertLess(time.monotonic() - begin, 5)
        return "\n".join(publishing.log.all)

    def test_each_failure_of_tls_has_its_words(self):
        authority, other = Authority(self.folder), Authority(self.folder, "Other authority")
        trusted = ("--mqtt-ca", authority.certificate)
        good = self.broker(tls=Tls(authority, *authority.issue("broker")))
        self.assert_reported("connected to .* with TLS", good.url, *trusted)
        self.assert_reported("not signed by an authority in .*other-authority", good.url, "--mqtt-ca", other.certificate)
        self.assert_reported("not signed by an authority that this machine trusts; .*--mqtt-ca", good.url)
        self.assert_reported("a port without TLS", good.url.replace("mqtts", "mqtt"))
        expired = self.broker(tls=Tls(authority, *authority.issue("late", days=(-9, -1))), name="expired")
        self.assert_reported("has expired on 20", expired.url, *trusted)
        early = self.broker(tls=Tls(authority, *authority.issue("early", days=(1, 2))), name="early")
        self.assert_reported("is not valid before 20", early.url, *trusted)
        named = self.broker(tls=Tls(authority, *authority.issue("named", hosts=("DNS:broker.example",))), name="named")
        self.assert_reported('is not for "127.0.0.1" but for broker.example', named.url, *trusted)
        plain = self.broker(name="plain")
        self.assert_reported("does not speak TLS at this port|closed during the TLS handshake", plain.url.replace("mqtt", "mqtts"),
                             *trusted)

    def test_a_certificate_of_the_client_and_a_login_open_the_broker(self):
        authority = Authority(self.folder)
        certificate, key = authority.issue("client", hosts=())
        broker = self.broker(login=("plant", "top secret"), tls=Tls(authority, *authority.issue("broker"), True))
        trusted = ("--mqtt-ca", authority.certificate)
        self.assert_reported("asks for a certificate of its clients", broker.url, *trusted)
        own = (*trusted, "--mqtt-cert", certificate, "--mqtt-key", key)
        self.assert_reported("does not let anybody in without a user", broker.url, *own)
        log = self.assert_reported("does not accept the user and the password", broker.url, *own, "--mqtt-login",
                                   self.login("plant", "wrong one"))
        self.assertNotIn("wrong one", log)
        reader = self.client(broker.url, "dorvel/n/#", ca=authority.certificate, cert=certificate, key=key, username="plant",
                             password="top secret")
        publishing = self.run_of(self.project, "--mqtt", broker.url, *NODE, *own, "--mqtt-login", self.login("plant", "top secret"))
        reader.wait_for_value("dorvel/n/AHU/Point 2", lambda value: value["value"] == 2)
        with open(f"/proc/{publishing.process.pid}/cmdline", "rb") as command:
            self.assertNotIn(b"secret", command.read())
        publishing.stop()
        self.assertFalse(reader.value("dorvel/n/$state")["online"])
        self.assertNotIn("secret", "\n".join(publishing.log.all))

    def test_a_broker_is_asked_for_by_its_name(self):
        authority = Authority(self.folder)
        certificate, key = authority.issue("broker")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        names = []
        context.sni_callback = lambda connection, name, _: names.append(name)
        with socket.create_server(("127.0.0.1", 0)) as server:
            def serve():
                with server.accept()[0] as connection, context.wrap_socket(connection, server_side=True) as secured:
                    secured.recv(1000)
            thread = threading.Thread(target=serve)
            thread.start()
            self.assert_reported("closed before an answer|cut off|closed during", f"mqtts://localhost:{server.getsockname()[1]}",
                                 "--mqtt-ca", authority.certificate)
            thread.join(LONGEST)
        self.assertEqual(names, ["localhost"])

    def test_a_run_ends_soon_whatever_the_broker_does(self):
        self.assert_reported("nobody accepts connections", "mqtt://127.0.0.1:1")
        self.assert_reported("\"nowhere.invalid\"", "mqtt://nowhere.invalid")
        with socket.create_server(("127.0.0.1", 0)) as silent:
            self.assert_reported("connecting to", f"mqtt://127.0.0.1:{silent.getsockname()[1]}")
        broker = self.broker()
        publishing = self.run_of(self.project, "--mqtt", broker.url, *NODE)
        publishing.log.wait_for("connected to")
        broker.freeze()
        begin = time.monotonic()
        self.assertEqual(publishing.stop(), 0)
        self.assertLess(time.monotonic() - begin, 5)

    def test_a_broker_that_comes_back_is_found_within_the_pause(self):
        broker = self.broker()
        reader = self.client(broker.url, "dorvel/n/$state")
        publishing = self.run_of(self.project, "--mqtt", broker.url, *NODE)
        publishing.log.wait_for("connected to")
        reader.wait_for_value("dorvel/n/$state", lambda state: state["online"])
        before = len(publishing.log.all)
        broker.kill()
        publishing.log.wait_for("cut off", before)
        before = len(publishing.log.all)
        broker.start()
        publishing.log.wait_for("connected to", before, longest=10)
        states = [state for state in publishing.cycles if "block" in state]
        self.assertEqual([state["error"] for state in states if state["fault"]], [])

    def test_a_second_program_with_the_same_node_is_suspected(self):
        broker = self.broker()
        first = self.run_of(self.project, "--mqtt", broker.url, *NODE)
        first.log.wait_for("connected to")
        second = self.run_of(self.project, "--mqtt", broker.url, *NODE)
        second.log.wait_for('does another program use the client id "dorvel-n"')

    def test_mistakes_of_the_command_line_name_what_to_do(self):
        path = self.file("other.lua", self.project)
        for options, pattern in (
                (("--mqtt", "mqtt://plant:secret@broker"), "--mqtt-login FILE"),
                (("--mqtt", "broker"), "expected is mqtt://HOST"),
                (("--mqtt", "mqtt://broker", "--mqtt-ca", "ca.pem"), "use mqtts://"),
                (("--mqtt", "mqtts://broker", "--mqtt-cert", "a.pem"), "--mqtt-key"),
                (("--mqtt", "mqtt://broker", "--mqtt-keep-alive", "1"), "--mqtt-keep-alive"),
                (("--mqtt", "mqtt://broker", "--mqtt-interval", "-1"), "not a time"),
                (("--mqtt", "mqtt://broker", "--mqtt-group", "g"), "--mqtt-payload sparkplug"),
                (("--mqtt-writes",), "--mqtt")):
            result = self.workbench(self.project, *options)
            self.assertEqual(result.code, 2, options)
            self.assertIn(pattern, result.errors)
            self.assertNotIn("secret", result.errors)
        for options, pattern in (
                (("--mqtt", "mqtts://broker", "--mqtt-ca", path), "other.lua: cannot be read as certificates"),
                (("--mqtt", "mqtt://broker", "--mqtt-login", path), "the user, and below it the password")):
            result = self.workbench(self.project, *options)
            self.assertEqual(result.code, 4)
            self.assertIn(pattern, result.errors)
