// The service that lets the application handle all pending window events; the tree scanner
// calls it at the top of every folder visit. The traversal code knows no toolkit.
#pragma once

class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void ProcessMessages() = 0;
};
