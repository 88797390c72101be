#pragma once
// A transport that counts the bytes crossing the line in each direction, around a real one.

#include <cstdint>
#include <memory>

#include "comport/Transport.h"

namespace orovorirur::bench {

class CountingTransport final : public Transport {
 public:
  explicit CountingTransport(std::unique_ptr<Transport> inner) : inner_(std::move(inner)) {
    inner_->OnReadPacket = [this](const void* packet, std::int32_t size, std::uint32_t errCode) {
      received += static_cast<std::uint64_t>(size);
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
    return inner_->SendText(bytes);
  }
  bool SetQueueSizes() override { return inner_->SetQueueSizes(); }
  void SetReaderActive(bool active) override { inner_->SetReaderActive(active); }
  std::uint32_t InBufSize() const override { return inner_->InBufSize(); }
  void SetInBufSize(std::uint32_t size) override { inner_->SetInBufSize(size); }
  int LastOpenErrno() const override { return inner_->LastOpenErrno(); }
  std::string LastOpenError() const override { return inner_->LastOpenError(); }

  std::uint64_t sent = 0;
  std::uint64_t received = 0;

 private:
  std::unique_ptr<Transport> inner_;
};

}  // namespace orovorirur::bench
