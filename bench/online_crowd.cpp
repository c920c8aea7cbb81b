// A crowd of read-only guests on a broker on the loopback: COUNT MQTT clients subscribe to TOPIC
// and note, for every message, when it arrived (steady clock, ms) and its "game" and "at". They
// say "ready" on standard output once every subscription is acknowledged, and print what each
// received ("heard CLIENT GAME AT MS") when standard input closes or SECONDS have passed.
//
//   online_crowd PORT USER TOPIC COUNT SECONDS     (the password is the first line of stdin)
#include <mosquitto.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "stats.h"

namespace {

constexpr int kThreads = 8;

struct Heard {
    std::string game;
    int at;
    double ms;
};

struct Guest {
    mosquitto* client = nullptr;
    std::vector<Heard> heard;
    bool subscribed = false;
};

std::atomic<int> subscribed{0};
std::atomic<bool> stopping{false};

// The value of "key":… in a flat JSON object, without its quotes.
std::string field(const char* json, int length, const char* key) {
    const std::string text(json, size_t(length));
    const std::string name = std::string("\"") + key + "\":";
    const size_t at = text.find(name);
    if (at == std::string::npos) return {};
    size_t begin = at + name.size();
    if (begin < text.size() && text[begin] == '"') ++begin;
    const size_t end = text.find_first_of("\",}", begin);
    return text.substr(begin, end - begin);
}

void onMessage(mosquitto*, void* guest, const mosquitto_message* message) {
    const double ms = steadyMs();
    const char* payload = static_cast<const char*>(message->payload);
    const std::string at = field(payload, message->payloadlen, "at");
    if (at.empty()) return;
    static_cast<Guest*>(guest)->heard.push_back(
        {field(payload, message->payloadlen, "game"), std::atoi(at.c_str()), ms});
}

void onSubscribe(mosquitto*, void* guest, int, int, const int*) {
    auto* g = static_cast<Guest*>(guest);
    if (!g->subscribed) {
        g->subscribed = true;
        ++subscribed;
    }
}

// One thread's share of the crowd, watched with epoll.
void follow(std::vector<Guest>& guests, size_t first, size_t last, double until) {
    const int watch = epoll_create1(0);
    for (size_t i = first; i < last; ++i) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        epoll_ctl(watch, EPOLL_CTL_ADD, mosquitto_socket(guests[i].client), &event);
    }
    std::vector<epoll_event> events(256);
    double misc = steadyMs();
    while (!stopping && steadyMs() < until) {
        const int ready = epoll_wait(watch, events.data(), int(events.size()), 100);
        for (int e = 0; e < ready; ++e) mosquitto_loop_read(guests[events[e].data.u64].client, 1);
        for (size_t i = first; i < last; ++i)
            if (mosquitto_want_write(guests[i].client)) mosquitto_loop_write(guests[i].client, 1);
        if (steadyMs() - misc > 1000) {
            misc = steadyMs();
            for (size_t i = first; i < last; ++i) mosquitto_loop_misc(guests[i].client);
        }
    }
    close(watch);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: online_crowd PORT USER TOPIC COUNT SECONDS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[4]);
    const double until = steadyMs() + 1000.0 * std::atoi(argv[5]);
    std::string password;
    std::getline(std::cin, password);
    mosquitto_lib_init();
    std::vector<Guest> guests(static_cast<size_t>(count));
    for (Guest& guest : guests) {
        guest.client = mosquitto_new(nullptr, true, &guest);
        mosquitto_username_pw_set(guest.client, argv[2], password.c_str());
        mosquitto_message_callback_set(guest.client, onMessage);
        mosquitto_subscribe_callback_set(guest.client, onSubscribe);
        if (mosquitto_connect(guest.client, "127.0.0.1", port, 300) != MOSQ_ERR_SUCCESS) {
            std::fprintf(stderr, "online_crowd: a guest could not connect\n");
            return 1;
        }
        mosquitto_subscribe(guest.client, nullptr, argv[3], 0);
    }
    std::vector<std::thread> threads;
    const size_t share = (guests.size() + kThreads - 1) / kThreads;
    for (size_t first = 0; first < guests.size(); first += share)
        threads.emplace_back(follow, std::ref(guests), first,
                             std::min(guests.size(), first + share), until);
    while (subscribed < count && steadyMs() < until) usleep(10000);
    std::printf("ready\n");
    std::fflush(stdout);
    // Standard input closing ends the crowd.
    pollfd input{0, POLLIN, 0};
    char byte;
    while (steadyMs() < until) {
        if (poll(&input, 1, 200) > 0 && read(0, &byte, 1) <= 0) break;
    }
    stopping = true;
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < guests.size(); ++i) {
        for (const Heard& h : guests[i].heard)
            std::printf("heard %zu %s %d %.3f\n", i, h.game.c_str(), h.at, h.ms);
        mosquitto_destroy(guests[i].client);
    }
    return 0;
}
