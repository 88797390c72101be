#pragma once
// A transport that counts the bytes crossing the line in each direction, around a real one, and
// keeps the exchange step by step (what was sent, how many bytes came back before the next send)
// so that a bare client can replay it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comport/Transport.h"

namespace orovorirur::bench {

struct ExchangeStep {
  std::string sent;
  std::size_t received = 0;
};

class CountingTransport final : public Transport {
 public:
  explicit CountingTransport(std::unique_ptr<Transport> inner) : inner_(std::move(inner)) {
    inner_->OnReadPacket = [this](const void* packet, std::int32_t size, std::uint32_t errCode) {
      received += static_cast<std::uint64_t>(size);
      if (!steps.empty()) steps.back().received += static_cast<std::size_t>(size);
      if (OnReadPacket) OnReadPacket(packet, size, errCode);
    };
  }
  void SetPortName(const std::string& name) override { inner_->SetPortName(name); }
  const std::string& PortName() const override { return inner_->PortName(); }
  void Open() override { inner_->Open(); }
  void Close() override { inner_->Close(); }
  bool Connected() const override { return inner_->Connected(); }
  bool SendText(std::string_view bytes) override {
    sent += bytes.size();
    if (!bytes.empty()) steps.push_back({std::string(bytes), 0});
    return inner_->SendText(bytes);
  }
  bool SetQueueSizes() override { return inner_->SetQueueSizes(); }
  void SetReaderActive(bool active) override { inner_->SetReaderActive(active); }
  std::uint32_t InBufSize() const override { return inner_->InBufSize(); }
  void SetInBufSize(std::uint32_t size) override { inner_->SetInBufSize(size); }
  int LastOpenErrorCode() const override { return inner_->LastOpenErrorCode(); }
  std::string LastOpenError() const override { return inner_->LastOpenError(); }

  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::vector<ExchangeStep> steps;

 private:
  std::unique_ptr<Transport> inner_;
};

}  // namespace orovorirur::bench
