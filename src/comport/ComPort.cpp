#include "comport/ComPort.h"

#include "comport/DeviceGone.h"

namespace orovorirur {

namespace {
// The driver queue sizes asked for each way.
constexpr std::uint32_t kQueueBytes = 20;
}  // namespace

TComPort::TComPort(EventLoop& loop, std::unique_ptr<SerialSystem> system)
    : loop_(loop), system_(system ? std::move(system) : MakeSystemSerial()) {}

TComPort::~TComPort() {
  Close();
}

void TComPort::SetPortName(const std::string& name) {
  port_name_ = name;
  Open();
}

void TComPort::Open() {
  if (Connected()) return;
  OpenedDevice opened = system_->Open(port_name_);
  last_open_ = opened.status;
  if (!opened.device) return;
  device_ = std::move(opened.device);
  fault_.clear();
  write_found_device_gone_ = false;
  ApplyComProp();
  ReaderEvents events;
  events.packet = [this](const std::uint8_t* data, std::int32_t size, std::uint32_t errCode) {
    if (OnReadPacket) OnReadPacket(data, size, errCode);
  };
  events.lines = [this](unsigned changed, unsigned states) {
    if ((changed & kLineCts) && OnCTSChangeEvent) OnCTSChangeEvent(states & kLineCts);
    if ((changed & kLineDsr) && OnDSRChangeEvent) OnDSRChangeEvent(states & kLineDsr);
    if ((changed & kLineRing) && OnRINGChangeEvent) OnRINGChangeEvent(states & kLineRing);
  };
  events.watch_lines = OnCTSChangeEvent || OnDSRChangeEvent || OnRINGChangeEvent;
  reader_ = device_->StartReader(loop_, in_buf_size_, std::move(events));
}

void TComPort::Close() {
  if (!Connected()) return;
  SetReaderActive(false);
  reader_.reset();  // stops and joins the reader; it delivers nothing after this
  device_.reset();
}

void TComPort::ApplyComProp() {
  if (!Connected()) return;
  NoteFault("the port refused the line settings", device_->Apply(ComProp));
}

bool TComPort::SendText(std::string_view bytes) {
  return WriteBuffer(bytes.data(), bytes.size());
}

bool TComPort::WriteBuffer(const void* bytes, std::size_t count) {
  if (bytes == nullptr || !Connected()) return false;
  const PortStatus status = device_->Write(bytes, count);
  NoteFault("the port refused the write", status);
  // A write can be the first to meet a device that went away, before the reader has seen it.
  if (!status.ok() && MeansDeviceGone(status.Code())) write_found_device_gone_ = true;
  return status.ok();
}

bool TComPort::SetQueueSizes() {
  if (!Connected()) return false;
  const PortStatus status = device_->SetQueueSizes(kQueueBytes, kQueueBytes);
  NoteFault("the port refused the queue sizes", status);
  return status.ok();
}

void TComPort::SetReaderActive(bool active) {
  if (reader_) reader_->SetActive(active);
}

void TComPort::SetInBufSize(std::uint32_t size) {
  if (size == 0 || Connected()) return;
  in_buf_size_ = size;
}

bool TComPort::HungUp() const {
  return write_found_device_gone_ || (reader_ && reader_->HungUp());
}

void TComPort::NoteFault(const std::string& what, const PortStatus& status) {
  if (status.ok() || !fault_.empty()) return;
  fault_ = what + ": " + status.ToString();
}

}  // namespace orovorirur
